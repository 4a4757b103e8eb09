#include "ImportWizard.h"

#include "ClickLabel.h"
#include "import/ImportTemplate.h"
#include "import/ResultListFile.h"
#include "platform/sheet/Workbook.h"
#include "platform/sys/Prompter.h"
#include "platform/sys/Shell.h"
#include "ui/CancellableWork.h"
#include "ui/InfoBox.h"
#include "ui/ListView.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

namespace {

// A sheet read that shows its progress and stops when 取消 raised the flag.
sheet::ReadProgress readProgress(const std::atomic<bool>& cancel, const WorkProgress& progress)
{
    return [&cancel, progress](qint64 done, qint64 total) {
        progress(done, total);
        return !cancel.load();
    };
}

QLabel* label(QWidget* parent, const QString& text, const QRect& at)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(at);
    return l;
}

ListView* resultList(QWidget* parent, const char* name, const QString& caption, int width, const QRect& at)
{
    auto* list = new ListView(parent);
    list->setObjectName(QLatin1String(name));
    list->setColumns({{caption, width}});
    // Plain lines: no tint, the standard selection colours.
    ListModel::Look look = list->listModel()->look();
    look.oddTint = QColor();
    list->listModel()->setLook(look);
    list->setPalette(QPalette());
    list->setToolTip(QStringLiteral("单击右键导出"));
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->setGeometry(at);
    return list;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int left)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(left, 286, 80, 25);
    return b;
}

const QString FileErrorText = QStringLiteral("您要导入的文件错误，请重新选择！");
const QString ReadingText = QStringLiteral("正在读取表格，请稍候......");
const QString FileMissingText = QStringLiteral("您要导入的文件不存在，请重新选择！");

// The refusal of a file, with the reader's reason on a line of its own when it gave one.
void showFileError(const std::exception& error)
{
    const auto* refused = dynamic_cast<const sheet::SheetError*>(&error);
    ShowInfoBox(refused ? FileErrorText + QLatin1Char('\n') + QString::fromStdString(refused->what()) : FileErrorText);
}

} // namespace

ImportWizard::ImportWizard(QWidget* parent) : QDialog(parent)
{
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    static_cast<QLabel*>(Panel1)->setFrameShape(QFrame::StyledPanel);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    label(Panel2, QStringLiteral("1、请选择导入类别："), QRect(8, 8, 250, 20));
    ComboBox3 = new QComboBox(Panel2);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->setGeometry(8, 32, 250, 24);
    label(Panel2, QStringLiteral("2、请选择文件："), QRect(8, 72, 120, 20));
    Label5 = new ClickLabel(Panel2);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setToolTip(QStringLiteral("查看导入模板"));
    Label5->setCursor(Qt::PointingHandCursor);
    Label5->setGeometry(120, 72, 70, 20);
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(8, 96, 222, 24);
    SpeedButton1 = new QToolButton(Panel2);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setGeometry(234, 96, 30, 24);
    label(Panel2, QStringLiteral("3、请选择工作表："), QRect(8, 136, 250, 20));
    ComboBox1 = new QComboBox(Panel2);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMaxVisibleItems(20);
    ComboBox1->setGeometry(8, 160, 256, 24);

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    label(Panel3, QStringLiteral("请选择系统和文件字段进行匹配："), QRect(0, 0, 220, 20));
    auto* grey = label(Panel3, QStringLiteral("(带*号的为必选字段)"), QRect(220, 0, 200, 20));
    grey->setStyleSheet(QStringLiteral("color: gray"));
    ValueListEditor1 = new QTableWidget(0, 2, Panel3);
    ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
    ValueListEditor1->setHorizontalHeaderLabels({QStringLiteral("系统字段"), QStringLiteral("文件字段")});
    ValueListEditor1->setColumnWidth(0, 120);
    ValueListEditor1->setColumnWidth(1, 350);
    ValueListEditor1->verticalHeader()->hide();
    ValueListEditor1->verticalHeader()->setDefaultSectionSize(20);
    ValueListEditor1->setGeometry(0, 22, 487, 246);
    ValueListEditor1->installEventFilter(this);

    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    label(Panel4, QStringLiteral("以下成功导入的单据："), QRect(0, 0, 240, 20));
    label(Panel4, QStringLiteral("以下由于错误未成功导入的单据："), QRect(250, 0, 240, 20));
    ListView3 = resultList(Panel4, "ListView3", QStringLiteral("成功信息"), 215, QRect(0, 22, 240, 246));
    ListView2 = resultList(Panel4, "ListView2", QStringLiteral("错误信息"), 175, QRect(250, 22, 248, 246));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("导出成功信息(Txt)"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = PopupMenu1->addAction(QStringLiteral("导出错误信息(Txt)"));
    N2->setObjectName(QStringLiteral("N2"));
    for (ListView* list : {ListView3, ListView2})
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& at) { PopupMenu1->popup(list->viewport()->mapToGlobal(at)); });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(N2, &QAction::triggered, this, [this] { N2Click(); });

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, 286, 148, 23);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("上一步"), 247);
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("下一步"), 331);
    BitBtn4 = button(this, "BitBtn4", QStringLiteral("退出"), 415);
    BitBtn2->setDefault(true);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { close(); });
    connect(ComboBox3, &QComboBox::activated, this, [this] { ComboBox3Change(); });
    resize(511, 350);
}

void ImportWizard::buildLayout(QPoint picturePos)
{
    Panel1->setGeometry(QRect(picturePos, QSize(200, 276)));
    Panel2->setGeometry(214, 12, 273, 268);
    Panel3->setGeometry(QRect(picturePos, QSize(487, 268)));
    Panel4->setGeometry(QRect(picturePos, QSize(498, 268)));
}

void ImportWizard::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    fillKinds();
    for (int i = 0; i < ComboBox3->count(); ++i)
        if (ComboBox3->itemData(i).toInt() == ImportMode)
            ComboBox3->setCurrentIndex(i);
    showPage(1);
}

void ImportWizard::ComboBox3Change()
{
    if (ComboBox3->currentIndex() >= 0)
        ImportMode = ComboBox3->currentData().toInt();
}

int ImportWizard::currentPage() const
{
    if (Panel4->isVisibleTo(this))
        return 3;
    if (Panel3->isVisibleTo(this))
        return 2;
    return 1;
}

void ImportWizard::showPage(int page)
{
    Panel1->setVisible(page == 1);
    Panel2->setVisible(page == 1);
    Panel3->setVisible(page == 2);
    Panel4->setVisible(page == 3);
    BitBtn1->setEnabled(page != 1);
    BitBtn2->setEnabled(page != 3);
    ProgressBar1->setVisible(false);
}

void ImportWizard::SpeedButton1Click()
{
    const QString path = sys::prompter().openFileName(QString(), QFileInfo(Edit1->text()).path(),
                                                      QStringLiteral("Excel文件(*.xls *.xlsx)"));
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        ShowInfoBox(FileMissingText);
        Edit1->setFocus();
        return;
    }
    Edit1->setText(QFileInfo(path).absoluteFilePath());
    openSpreadsheet(Edit1->text());
}

void ImportWizard::openSpreadsheet(const QString& path)
{
    Edit1->setText(path);
    try {
        // A reader process or a large file can take a while: the progress window shows
        // meanwhile, with 取消, and is gone before any message. Cancelled: nothing changes.
        std::unique_ptr<sheet::Workbook> book;
        if (!RunCancellable(ReadingText, [&](const std::atomic<bool>& cancel, const WorkProgress& progress) {
                book = sheet::openWorkbook(path, readProgress(cancel, progress));
            }))
            return;
        const QStringList names = book->sheetNames();
        m_workbook = std::move(book);
        m_openedPath = path;
        ComboBox1->clear();
        ComboBox1->addItems(names);
        ComboBox1->setFocus();
    } catch (const std::exception& e) {
        showFileError(e);
        Edit1->setFocus();
    }
}

void ImportWizard::BitBtn1Click()
{
    showPage(currentPage() == 3 ? 2 : 1);
}

void ImportWizard::BitBtn2Click()
{
    if (currentPage() == 1) {
        if (buildMappingPage())
            showPage(2);
    } else if (currentPage() == 2) {
        if (dataimport::firstMissingRequired(mapping()) >= 0) {
            ShowInfoBox(QStringLiteral("带*号的为必选字段，请重新选择！"));
            return;
        }
        startRun();
    }
}

bool ImportWizard::buildMappingPage()
{
    const QString path = Edit1->text().trimmed();
    if (path.isEmpty()) {
        ShowInfoBox(QStringLiteral("请选择您要导入的文件！"));
        Edit1->setFocus();
        return false;
    }
    if (!QFileInfo::exists(path)) {
        ShowInfoBox(FileMissingText);
        Edit1->setFocus();
        return false;
    }
    if (ComboBox1->currentIndex() < 0) {
        ShowInfoBox(QStringLiteral("请选择您要导入的工作表！"));
        ComboBox1->setFocus();
        return false;
    }
    try {
        const QString sheetName = ComboBox1->currentText();
        sheet::SheetTable table;
        const bool done = RunCancellable(ReadingText, [&](const std::atomic<bool>& cancel, const WorkProgress& progress) {
            const sheet::ReadProgress read = readProgress(cancel, progress);
            // A path typed by hand after the last browse is opened now.
            if (!m_workbook || path != m_openedPath) {
                m_workbook = sheet::openWorkbook(path, read);
                m_openedPath = path;
            }
            table = m_workbook->readSheet(sheetName, read);
        });
        if (!done)
            return false;
        m_sheet = std::move(table);
    } catch (const std::exception& e) {
        showFileError(e);
        Edit1->setFocus();
        return false;
    }
    fillGrid(m_sheet.columns);
    return true;
}

void ImportWizard::fillGrid(const QStringList& columns)
{
    dataimport::ImportMapping rows = dataimport::emptyMapping(mappingKind());
    dataimport::matchColumns(rows, columns);
    ValueListEditor1->clearContents();
    ValueListEditor1->setRowCount(int(rows.size()));
    const QStringList pickList = QStringList{QString()} + columns;
    for (int r = 0; r < int(rows.size()); ++r) {
        auto* key = new QTableWidgetItem(rows[std::size_t(r)].key);
        key->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        ValueListEditor1->setItem(r, 0, key);
        auto* value = new QComboBox(ValueListEditor1);
        value->setMaxVisibleItems(20);
        value->addItems(pickList);
        value->setCurrentIndex(int(pickList.indexOf(rows[std::size_t(r)].column)));
        value->installEventFilter(this);
        ValueListEditor1->setCellWidget(r, 1, value);
    }
}

dataimport::ImportMapping ImportWizard::mapping() const
{
    dataimport::ImportMapping out;
    for (int r = 0; r < ValueListEditor1->rowCount(); ++r) {
        const auto* box = qobject_cast<QComboBox*>(ValueListEditor1->cellWidget(r, 1));
        out.push_back({ValueListEditor1->item(r, 0)->text(), box ? box->currentText() : QString()});
    }
    return out;
}

bool ImportWizard::setMappedColumn(const QString& key, const QString& column)
{
    for (int r = 0; r < ValueListEditor1->rowCount(); ++r) {
        if (ValueListEditor1->item(r, 0)->text() != key)
            continue;
        auto* box = qobject_cast<QComboBox*>(ValueListEditor1->cellWidget(r, 1));
        const int index = box ? box->findText(column, Qt::MatchExactly) : -1;
        if (index < 0)
            return false;
        box->setCurrentIndex(index);
        return true;
    }
    return false;
}

bool ImportWizard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            auto* box = qobject_cast<QComboBox*>(watched);
            if (!box && watched == ValueListEditor1)
                box = qobject_cast<QComboBox*>(ValueListEditor1->cellWidget(ValueListEditor1->currentRow(), 1));
            if (box) {
                box->setCurrentIndex(0);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ImportWizard::setBusy(bool busy)
{
    BitBtn1->setEnabled(!busy);
    BitBtn2->setEnabled(false);
    BitBtn4->setEnabled(!busy);
    ValueListEditor1->setEnabled(!busy);
    ListView2->setEnabled(!busy);
    ListView3->setEnabled(!busy);
}

void ImportWizard::startRun()
{
    ListView3->clear();
    ListView2->clear();
    showPage(3);
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    setBusy(true);
    repaint();
    dataimport::ImportRunResult result;
    try {
        result = runImport(m_sheet, mapping(), [this](int done, int total) {
            // Drawn when the bar moves by a visible step, not once for each of many rows.
            const int step = std::max(1, total / 200);
            if (done % step != 0 && done != total)
                return;
            ProgressBar1->setRange(0, total);
            ProgressBar1->setValue(done);
            ProgressBar1->repaint();
        });
    } catch (const std::exception&) {
        // The runs report their own failures; nothing here may leave the window busy.
    }
    for (const auto& [list, lines] : {std::pair{ListView3, &result.successes}, std::pair{ListView2, &result.errors}}) {
        ListRows rows;
        for (const QString& line : *lines)
            rows.add({{line}, {}}, 1);
        list->listModel()->setRows(std::move(rows));
    }
    setBusy(false);
    ProgressBar1->setVisible(false);
    ProgressBar1->setValue(0);
}

void ImportWizard::exportList(ListView* list, const QString& path)
{
    if (list->topLevelItemCount() == 0)
        return;
    QStringList lines;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        lines << list->topLevelItem(i)->text(0);
    if (!dataimport::writeResultList(path, lines)) {
        ShowInfoBox(QStringLiteral("无法写入文件：") + path);
        return;
    }
    sys::shell().openPath(path);
}

void ImportWizard::openTemplate(const QString& path)
{
    const QString problem = OpenImportTemplate(path);
    if (!problem.isEmpty())
        ShowInfoBox(problem);
}

void ImportWizard::N1Click()
{
    exportList(ListView3, dataimport::successListPath());
}

void ImportWizard::N2Click()
{
    exportList(ListView2, dataimport::errorListPath());
}

void ImportWizard::closeEvent(QCloseEvent* event)
{
    // No closing while a run has the window.
    if (!BitBtn4->isEnabled()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ImportWizard::reject()
{
    if (BitBtn4->isEnabled())
        QDialog::reject();
}
