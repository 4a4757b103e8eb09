#pragma once

#include "import/ImportMapping.h"
#include "import/ImportRunResult.h"
#include "platform/sheet/Workbook.h"

#include <QDialog>
#include <memory>

class ClickLabel;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;
class ListView;
class QWidget;

// The three-page import wizard both import windows share: file and worksheet, the mapping
// of the program's fields to the sheet's columns, and the results of the run.
class ImportWizard : public QDialog
{
public:
    int ImportMode = 0;

    QWidget* Panel1; // picture of page 1
    QWidget* Panel2; // file page
    QWidget* Panel3; // mapping page
    QWidget* Panel4; // result page
    QComboBox* ComboBox3;
    QLineEdit* Edit1;
    QToolButton* SpeedButton1;
    QComboBox* ComboBox1;
    ClickLabel* Label5;
    QTableWidget* ValueListEditor1;
    ListView* ListView3;
    ListView* ListView2;
    QMenu* PopupMenu1;
    QAction* N1;
    QAction* N2;
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn4;

    // Opens the file as SpeedButton1Click does after the file dialog (tests call it).
    void openSpreadsheet(const QString& path);
    // The grid's current mapping, in grid order.
    dataimport::ImportMapping mapping() const;
    // Chooses a column for the grid row of that key ("" clears it); false when the key or
    // column is unknown.
    bool setMappedColumn(const QString& key, const QString& column);

    void SpeedButton1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void N1Click();
    void N2Click();
    void ComboBox3Change();

protected:
    explicit ImportWizard(QWidget* parent);
    void buildLayout(QPoint picturePos);

    virtual dataimport::ImportKind mappingKind() const = 0;
    virtual dataimport::ImportRunResult runImport(const sheet::SheetTable& sheet,
                                                  const dataimport::ImportMapping& mapping,
                                                  const dataimport::ImportProgress& progress) = 0;
    virtual void fillKinds() = 0;
    // The template links: the workbook opened on the desktop, or the user told why not.
    void openTemplate(const QString& path);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int currentPage() const;
    void showPage(int page);
    bool buildMappingPage();
    void fillGrid(const QStringList& columns);
    void startRun();
    void setBusy(bool busy);
    void exportList(ListView* list, const QString& path);

    std::unique_ptr<sheet::Workbook> m_workbook;
    QString m_openedPath;
    sheet::SheetTable m_sheet;
    bool m_shownOnce = false;
};
