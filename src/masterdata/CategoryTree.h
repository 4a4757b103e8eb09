#pragma once

#include <QString>
#include <vector>

// One node's record of the category tree (the root "全部" has id -1).
struct NODEDATA
{
    int id = -1;
    int parentid = -1;
    QString name;
    QString levelcode;
    QString tablecode;
};

namespace masterdata {

// The level code after `greatest` under `prefix` ("01" for the first child); empty when the
// two characters are "zz" already (the parent is full).
QString nextLevelCode(const QString& prefix, const QString& greatest);

// Every category by code. Errors rise (db::DbError).
std::vector<NODEDATA> loadCategories();

struct CategoryValues
{
    QString name;
    QString namecode;
    QString tablecode;
};

// Files a new category under parentId (-1: top level). "" on success, else the message.
// Code, checks and insert run in one transaction so two workstations cannot give two
// siblings one level code.
QString InsertCategoryNode(const CategoryValues& values, int parentId);

bool categoryCodeExists(const QString& code);
// Writes the name (with its mnemonic code) and/or the code.
bool updateCategory(int id, const QString* name, const QString* code);
bool deleteCategory(int id);
bool deleteAllCategories();

} // namespace masterdata
