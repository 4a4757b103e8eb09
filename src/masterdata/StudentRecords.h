#pragma once

#include "MasterSql.h"

#include <QString>
#include <optional>
#include <vector>

namespace masterdata {

struct StudentFields
{
    QString code;
    QString name;
    QString namecode;
    QString sex;
    QString className;
    QString linkman;
    QString phone;
    QString adr;
    QString indate;   // "yyyy-mm-dd" or empty (NULL)
    QString nextdate;
    QString outdate;
    int chargetype = 0;
    double cycledays = 0;
    bool useflag = false;
    QString remark;

    bool operator==(const StudentFields&) const = default;
};

struct StudentRecord
{
    qint64 id = 0;
    StudentFields fields;
    // As the lists show them.
    QString indateText;
    QString newdateText;
    QString nextdateText;
    QString outdateText;
    QString cycledaysText;
};

// The search items of the student list, in the order of its drop-down.
enum class StudentSearch { Code, Name, Linkman, Phone, Address, Fuzzy, ShowAll };

// Filters. An empty class name stands for every class.
SqlCondition studentClassCondition(const QString& className, bool root);
// Nothing for ShowAll (the search then does nothing).
std::optional<SqlCondition> studentSearchCondition(StudentSearch item, const QString& typed, const QString& className);
SqlCondition studentPickerCondition(const QString& typed, const QString& className);

// Errors rise (db::DbError).
std::vector<StudentRecord> loadStudents(const SqlCondition& filter, const QString& order = QStringLiteral("tablecode asc"));
// The same students handed over one at a time, none kept: for lists of many students.
void scanStudents(const SqlCondition& filter, const QString& order, const std::function<void(const StudentRecord&)>& take);
std::optional<StudentRecord> loadStudent(qint64 id);

bool studentCodeExists(const QString& code);
// A fee period by day of month takes a whole number from 0 to 31; days take any number.
bool cycleDaysAcceptable(int chargetype, double cycledays);
// The key of the new student (its final number in `fields`), or 0 when nothing was written.
qint64 insertStudent(StudentFields& fields);
bool updateStudent(qint64 id, const StudentFields& now, const StudentFields& loaded);
bool deleteStudent(qint64 id);

// The batch updates: class, sex or next due date of one student.
enum class StudentColumn { ClassName, Sex, NextDate };
bool updateStudentColumn(qint64 id, StudentColumn column, const QString& value);

} // namespace masterdata
