#pragma once

#include <QComboBox>
#include <functional>

// The category box of the charge-item dialog: opening its drop-down shows or hides the
// category tree below it instead of a list.
class CategoryBox : public QComboBox
{
public:
    explicit CategoryBox(QWidget* parent = nullptr);

    std::function<void()> onDropDown;

    void showPopup() override;
};
