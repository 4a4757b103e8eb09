#pragma once

#include <QHBoxLayout>
#include <QPushButton>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QWidget;

namespace masterdata {

// The 50-pixel bar above a list; its layout receives the buttons and search fields.
QWidget* makeTopBar(QWidget* parent, QHBoxLayout** layout);
// A flat bar button carrying its given name.
QPushButton* addBarButton(QWidget* bar, QHBoxLayout* layout, const QString& text, const char* objectName);

// "字段名：" with the search kinds ("ComboBox1", all of them visible at once), "条件：" with its
// text ("Edit1"), and the button "查询" ("SpeedButton3").
struct SearchFields
{
    QComboBox* kinds;
    QLineEdit* text;
    QPushButton* search;
};
SearchFields addSearchFields(QWidget* bar, QHBoxLayout* layout, const QStringList& kinds);

// Adds 新增, 修改, 删除 and 退出 to the window's SpBtAdd, SpBtEdit, SpBtDelete and SpBtClose (named so)
// and wires them to its SpBtAddClick, SpBtEditClick, SpBtDeleteClick and closeWindow(); with closeApart
// the free space of the bar stands before 退出.
template <class Window>
void addEditButtons(Window* window, QWidget* bar, QHBoxLayout* layout, bool closeApart)
{
    window->SpBtAdd = addBarButton(bar, layout, QStringLiteral("新增"), "SpBtAdd");
    window->SpBtEdit = addBarButton(bar, layout, QStringLiteral("修改"), "SpBtEdit");
    window->SpBtDelete = addBarButton(bar, layout, QStringLiteral("删除"), "SpBtDelete");
    if (closeApart)
        layout->addStretch(1);
    window->SpBtClose = addBarButton(bar, layout, QStringLiteral("退出"), "SpBtClose");
    QObject::connect(window->SpBtAdd, &QPushButton::clicked, window, &Window::SpBtAddClick);
    QObject::connect(window->SpBtEdit, &QPushButton::clicked, window, &Window::SpBtEditClick);
    QObject::connect(window->SpBtDelete, &QPushButton::clicked, window, &Window::SpBtDeleteClick);
    QObject::connect(window->SpBtClose, &QPushButton::clicked, window, &Window::closeWindow);
}

} // namespace masterdata
