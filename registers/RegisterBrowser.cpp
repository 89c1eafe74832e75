/*
 * Builds the register browser in code, one window reused for every register. Each control is given
 * a design rectangle and anchor edges; applyAnchors recomputes every geometry from those on each
 * resize. openRegister closes Table1, moves the grid and shows the extras (description box, logo)
 * the register needs, reopens the table from the "DB" folder and refills the search sections.
 * Table1's signals move the grid's current row through followTable. following_ keeps that move
 * from being sent back to the table, and showingMemo_ does the same for the description box.
 * Closing and "Добави" both commit the open cell editor first.
 */
#include "registers/RegisterBrowser.h"

#include "platform/Dialogs.h"
#include "platform/ErrorGuard.h"
#include "platform/Fonts.h"
#include "registers/LogoFile.h"
#include "registers/RegisterGridDelegate.h"
#include "registers/RegisterImage.h"
#include "registers/RegisterNavigator.h"
#include "registers/RegisterSearch.h"
#include "registers/RegisterTableModel.h"
#include "registers/TakeTarget.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <utility>

namespace {

// The window's client area as designed; anchored controls keep their distances to its edges.
constexpr int kDesignWidth = 699;
constexpr int kDesignHeight = 396;

// The grid's place while no register asks for another.
constexpr int kGridTop = 64;
constexpr int kGridHeight = 297;

// Shared style of white text on the desktop blue, used by the search line, the section box and the
// grid's headers.
QString desktopText() {
    return QStringLiteral("background-color: %1; color: white;").arg(kDesktopBlue.name());
}

// Applied as the vertical header's default section size, so every row is 18 pixels high.
constexpr int kGridRowHeight = 18;

// Where the controls lie in the window's design size; the anchors stretch them from there.
namespace Place {
// Where the window is moved to when it is built.
constexpr QPoint window(18, 307);
constexpr QRect navigator(8, 8, 680, 25);
constexpr QPoint searchCaption(8, 40);
constexpr QRect searchText(56, 36, 297, 24);
constexpr QPoint sectionCaption(368, 40);
constexpr QRect section(425, 36, 265, 24);
constexpr QRect description(8, 64, 265, 57);
constexpr QPoint descriptionCaption(280, 80);
constexpr QPoint descriptionHint(288, 80);
constexpr QRect logo(448, 64, 233, 97);
constexpr QPoint logoCaption(328, 96);
constexpr QRect filter(8, 368, 97, 17);
constexpr QRect take(506, 368, 87, 22);
constexpr QRect exit(602, 368, 87, 22);
}  // namespace Place

// Captions looked up in the open table to find the names of the fields that the logo and the
// description are bound to.
const QString kLogoField = QStringLiteral("Лого");
const QString kDescriptionField = QStringLiteral("описание на стока/услуга");

// Every caption in the window is made here, in Arial at the given pixel size.
QLabel* label(QWidget* parent, const QString& text, int pixels, bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setFont(arialPx(pixels, bold));
    return l;
}

}  // namespace

// startDirectory_ is kept for each later openRegister. All controls are built at once and stay for
// the window's life, hidden while their register does not use them.
RegisterBrowser::RegisterBrowser(const QString& startDirectory, TakeTarget& taker, QWidget* parent)
    : QWidget(parent), startDirectory_(startDirectory), taker_(taker) {
    setObjectName(QStringLiteral("Form4"));
    createControls();
}

RegisterBrowser::~RegisterBrowser() {
    // The grid and its model read the table; they go before it does.
    Table1.blockSignals(true);
    delete DBGrid1;
    delete DataSource1;
}

void RegisterBrowser::createControls() {
    // The order matters: connectControls needs every control made by the create steps. The grid's
    // selection model exists only once createGrid has set the model.
    setWindowTitle(Registers::info(Registers::Id::Customers).caption);
    setFont(arialPx(11));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kScreenGrey);
    setPalette(p);
    // Resizing to the design size before anything is placed makes the first applyAnchors see dw
    // and dh of zero, so each control lands exactly on its design rectangle.
    resize(kDesignWidth, kDesignHeight);
    move(Place::window);

    createSearchLine();
    createGrid();
    createRecordExtras();
    createButtons();
    connectControls();
    nameControls();
}

void RegisterBrowser::createSearchLine() {
    DBNavigator1 = new RegisterNavigator(this);
    place(DBNavigator1, Place::navigator, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);

    Label1 = label(this, QStringLiteral("Търси :"), 13);
    // With the default edges, left and top, a caption stays at its design point, sized to its
    // text.
    place(Label1, {Place::searchCaption, Label1->sizeHint()});

    Edit1 = new QLineEdit(this);
    Edit1->setFont(arialPx(13));
    Edit1->setFrame(false);
    Edit1->setStyleSheet(QStringLiteral("QLineEdit { border: none; %1 }").arg(desktopText()));
    place(Edit1, Place::searchText, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);

    Label2 = label(this, QStringLiteral("Раздел :"), 13);
    // Anchored to the top and right, the section caption keeps its distance to the right edge.
    place(Label2, {Place::sectionCaption, Label2->sizeHint()}, Qt::TopEdge | Qt::RightEdge);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(false);
    ComboBox1->setFont(arialPx(13));
    // Flat, so that no lighter shading of the style comes under the white text, and the open
    // list in the same colours: its entries are drawn in the box's white text.
    ComboBox1->setStyleSheet(
        QStringLiteral("QComboBox { %1 border: 1px solid %2; padding-left: 3px; }"
                       "QComboBox QAbstractItemView { %1 selection-background-color: %2; "
                       "selection-color: white; }")
            .arg(desktopText(), kDesktopBlue.darker(150).name()));
    place(ComboBox1, Place::section, Qt::TopEdge | Qt::RightEdge);
}

void RegisterBrowser::createGrid() {
    // The model and the delegate read Table1 directly, so the table must outlive them; the
    // destructor deletes the grid and the model first.
    DataSource1 = new RegisterTableModel(Table1, this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setModel(DataSource1);
    DBGrid1->setFrameShape(QFrame::NoFrame);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing on a cell starts editing it, as a double click and the edit key do.
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid1->setStyleSheet(QStringLiteral("QHeaderView::section { %1 border: 1px solid %2; }"
                                          "QHeaderView::section:horizontal { padding-left: 2px; }"
                                          "QTableCornerButton::section { %1 }")
                               .arg(desktopText(), kScreenGrey.name()));
    DBGrid1->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
    DBGrid1->verticalHeader()->setMinimumWidth(14);
    // A field name wider than its column keeps its beginning: centred, it lost its first letters.
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The delegate holds the open cell editor that commitOpenEditor flushes.
    delegate_ = new RegisterGridDelegate(Table1, this);
    DBGrid1->setItemDelegate(delegate_);
    // The window filters the grid's keys to catch Escape; see eventFilter.
    DBGrid1->installEventFilter(this);
    place(DBGrid1, {8, kGridTop, 681, kGridHeight},
          Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
}

// The goods' description and the own firm's logo, shown only for their registers.
void RegisterBrowser::createRecordExtras() {
    // Made once and hidden: openRegister shows the ones its register uses, and Table1AfterClose
    // hides them again.
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBMemo1->hide();
    place(DBMemo1, Place::description);

    LabelOpisanie = label(this, QStringLiteral("Описание на стоката/услугата"), 13, true);
    place(LabelOpisanie, {Place::descriptionCaption, LabelOpisanie->sizeHint()});
    LabelOpisanie->hide();

    Label3 = label(this, QStringLiteral("(Описание на стоката/услугата)"), 11);
    place(Label3, {Place::descriptionHint, Label3->sizeHint()});
    Label3->hide();

    DBImage1 = new RegisterImage(this);
    place(DBImage1, Place::logo);
    DBImage1->hide();

    LabelLogo = label(this, QStringLiteral("Лого\n(натиснете върху\nбялото поле)"), 13, true);
    place(LabelLogo, {Place::logoCaption, LabelLogo->sizeHint()});
    LabelLogo->hide();
}

void RegisterBrowser::createButtons() {
    cbUseFilter = new QCheckBox(QStringLiteral("Филтър"), this);
    // The box stays hidden in this file's code, yet its checked state reaches every search in
    // Edit1Change, so searches filter by default.
    cbUseFilter->setChecked(true);
    place(cbUseFilter, Place::filter);
    cbUseFilter->hide();

    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setText(QStringLiteral("Добави"));
    SpeedButton2->setAutoRaise(true);
    // Anchored only to the right, a button moves by the whole width change but by half the height
    // change. A window 100 pixels taller puts it 50 pixels lower.
    place(SpeedButton2, Place::take, Qt::RightEdge);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("Изход"));
    SpeedButton1->setAutoRaise(true);
    place(SpeedButton1, Place::exit, Qt::RightEdge);
}

void RegisterBrowser::connectControls() {
    // Each user action is wrapped in guarded; the table's own signals below are connected without
    // it.
    connect(DBNavigator1, &RegisterNavigator::firstClicked, this,
            guarded([this] { Table1.first(); }));
    connect(DBNavigator1, &RegisterNavigator::lastClicked, this,
            guarded([this] { Table1.last(); }));
    connect(DBNavigator1, &RegisterNavigator::insertClicked, this,
            guarded([this] { Table1.insert(); }));
    connect(DBNavigator1, &RegisterNavigator::deleteClicked, this,
            guarded([this] { Table1.remove(); }));
    connect(DBNavigator1, &RegisterNavigator::refreshClicked, this,
            guarded([this] { Table1.refresh(); }));
    connect(Edit1, &QLineEdit::textChanged, this, guarded([this] { Edit1Change(); }));
    // activated fires only on the user's choice, not when fillSections changes the index.
    connect(ComboBox1, &QComboBox::activated, this, guarded([this] { ComboBox1Change(); }));
    connect(DBImage1, &RegisterImage::clicked, this, guarded([this] { DBImage1Click(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, guarded([this] { SpeedButton2Click(); }));
    connect(DBMemo1, &QPlainTextEdit::textChanged, this, guarded([this] { memoEdited(); }));

    connect(&Table1, &RegisterTable::afterClose, this, &RegisterBrowser::Table1AfterClose);
    // Before the table's rows change, the open cell editor is committed, so what is typed into it
    // is stored first.
    connect(&Table1, &RegisterTable::aboutToChangeRows, this, &RegisterBrowser::commitOpenEditor);
    connect(&Table1, &RegisterTable::rowsReset, this, &RegisterBrowser::followTable);
    connect(&Table1, &RegisterTable::currentMoved, this, &RegisterBrowser::followTable);
    // An edit of the current record refreshes the description and the logo without moving the
    // grid.
    connect(&Table1, &RegisterTable::currentEdited, this, [this] {
        showMemo();
        showImage();
    });
    // While followTable moves the grid, following_ is set, so that move is not sent back to the
    // table as the user's row choice.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!following_ && current.isValid())
                    runGuarded([&] { gridRowChosen(current.row()); });
            });
}

// The design's names, by which the controls are found from outside the screen.
void RegisterBrowser::nameControls() {
    // clang-format off
    const std::pair<QObject*, const char*> names[] = {
        {DBNavigator1, "DBNavigator1"}, {Label1, "Label1"}, {Edit1, "Edit1"}, {Label2, "Label2"},
        {ComboBox1, "ComboBox1"}, {DBGrid1, "DBGrid1"}, {DBMemo1, "DBMemo1"},
        {LabelOpisanie, "LabelOpisanie"}, {Label3, "Label3"}, {DBImage1, "DBImage1"},
        {LabelLogo, "LabelLogo"}, {cbUseFilter, "cbUseFilter"}, {SpeedButton2, "SpeedButton2"},
        {SpeedButton1, "SpeedButton1"}};
    // clang-format on
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));
}

// Placing a control that is already placed replaces its design place and edges instead of adding a
// second entry, which setGridPlace relies on. Each call reapplies all anchors.
void RegisterBrowser::place(QWidget* widget, const QRect& design, Qt::Edges edges) {
    for (Anchored& a : anchored_) {
        if (a.widget == widget) {
            a.design = design;
            a.edges = edges;
            applyAnchors();
            return;
        }
    }
    anchored_.append({widget, design, edges});
    applyAnchors();
}

// A control anchored to both opposite edges stretches with the window, one anchored to a single
// edge keeps its distance to it, and one anchored to neither keeps its relative place.
void RegisterBrowser::applyAnchors() {
    // How far the window is from its design size; the values are negative when the window is
    // smaller.
    const int dw = width() - kDesignWidth;
    const int dh = height() - kDesignHeight;
    for (const Anchored& a : std::as_const(anchored_)) {
        QRect r = a.design;
        const bool left = a.edges & Qt::LeftEdge, right = a.edges & Qt::RightEdge;
        const bool top = a.edges & Qt::TopEdge, bottom = a.edges & Qt::BottomEdge;
        // With a width of 799, dw is 100. A control anchored left and right grows 100 pixels
        // wider, one anchored right moves 100, and one anchored to neither moves 50. Integer
        // halving turns a dw of 101 into 50.
        if (left && right)
            r.setWidth(r.width() + dw);
        else if (right)
            r.moveLeft(r.left() + dw);
        else if (!left)
            r.moveLeft(r.left() + dw / 2);
        if (top && bottom)
            r.setHeight(r.height() + dh);
        else if (bottom)
            r.moveTop(r.top() + dh);
        else if (!top)
            r.moveTop(r.top() + dh / 2);
        a.widget->setGeometry(r);
    }
}

void RegisterBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Every resize lays all controls out afresh from their design places, so changes never pile
    // up.
    applyAnchors();
}

void RegisterBrowser::setGridPlace(int top, int height) {
    // Only the top and height vary; the grid keeps its design x of 8 and width of 681.
    place(DBGrid1, {8, top, 681, height},
          Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
}

void RegisterBrowser::OpenCustomers() {
    openRegister(Registers::Id::Customers);
}

void RegisterBrowser::OpenGoods() {
    openRegister(Registers::Id::Goods);
}

void RegisterBrowser::OpenBankDetails() {
    openRegister(Registers::Id::BankDetails);
}

void RegisterBrowser::OpenFirmProfile() {
    openRegister(Registers::Id::FirmProfile);
}

void RegisterBrowser::OpenCurrencies() {
    openRegister(Registers::Id::Currencies);
}

void RegisterBrowser::openRegister(Registers::Id id) {
    const Registers::Info& r = Registers::info(id);
    // openId_ is cleared with the close, so a failing open leaves no register recorded and
    // "Добави" takes nothing.
    Table1.close();
    openId_.reset();
    setWindowTitle(r.caption);
    if (id == Registers::Id::Goods) {
        Label3->hide();
        // The grid starts just below the description box (64 + 57) and, at a height of 241, still
        // ends at 361 like the default place (64 + 297). The firm profile's 168 + 193 also ends
        // there, below the logo (64 + 97).
        setGridPlace(120, 241);
    } else if (id == Registers::Id::FirmProfile) {
        setGridPlace(168, 193);
    }
    // A start directory of /app gives the folder /app/DB/, with the trailing slash.
    Table1.open(QDir(startDirectory_).filePath(QStringLiteral("DB")) + QLatin1Char('/'),
                r.fileName);
    // Set only once the open has succeeded; an open that throws leaves it empty.
    openId_ = id;

    // One register's search never carries over into another's: the search text goes, the
    // filter went with the old register, and the sections are the new register's fields.
    {
        // The blocker keeps the clearing from running a search through Edit1Change.
        const QSignalBlocker quiet(Edit1);
        Edit1->clear();
    }
    cbUseFilter->setEnabled(true);
    fillSections();
    // The section's values are read now, so that typing the first letter does not wait.
    if (ComboBox1->count() > 0)
        Table1.readForSearch(ComboBox1->currentText());

    if (id == Registers::Id::FirmProfile) {
        // The table opens on the record the taker remembers for this register.
        Table1.setRecNo(taker_.rememberedRecord(id));
        LabelLogo->show();
        // The field name must be set before showImage, which does nothing while it is empty.
        imageField_ = Table1.field(kLogoField).name;
        showImage();
        DBImage1->show();
    } else if (id == Registers::Id::BankDetails) {
        Table1.setRecNo(taker_.rememberedRecord(id));
    } else if (id == Registers::Id::Goods) {
        memoField_ = Table1.field(kDescriptionField).name;
        showMemo();
        DBMemo1->show();
        LabelOpisanie->show();
    }
    showBrowser();
}

void RegisterBrowser::showBrowser() {
    // An already visible browser is still raised and activated. The activation, when it comes,
    // runs FormActivate, which refreshes the table.
    if (isHidden())
        show();
    raise();
    activateWindow();
}

void RegisterBrowser::fillSections() {
    // The sections are the open table's field names. The first is chosen, or none (-1) when the
    // table has no fields.
    const QSignalBlocker quiet(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(Table1.fieldNames());
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
}

void RegisterBrowser::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, as when a minimised window is restored; only
    // the program's own shows refill the sections.
    if (!event->spontaneous())
        runGuarded([this] { FormShow(); });
}

void RegisterBrowser::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        runGuarded([this] { FormActivate(); });
}

void RegisterBrowser::FormShow() {
    fillSections();
}

void RegisterBrowser::FormActivate() {
    Table1.refresh();
}

void RegisterBrowser::ComboBox1Change() {
    const QString section = ComboBox1->currentText();
    // The chosen field becomes the grid's first column, and its values are read for the search.
    Table1.moveFieldFirst(section);
    Table1.readForSearch(section);
    const QString caption = windowTitle();
    // The register is recognised by the window title that openRegister set. In the other registers
    // the box stays enabled, as openRegister left it.
    if (caption == Registers::info(Registers::Id::Customers).caption)
        cbUseFilter->setEnabled(section != QStringLiteral("КЛИЕНТ") &&
                                section != QStringLiteral("Идент №"));
    else if (caption == Registers::info(Registers::Id::Goods).caption)
        cbUseFilter->setEnabled(section != QStringLiteral("Пор. №") &&
                                section != QStringLiteral("Описание на стока/услуга"));
    if (!cbUseFilter->isEnabled())
        Edit1->setFocus();
    // When there was text, clearing it emits textChanged, which reruns the search with empty text
    // under the new section.
    Edit1->setText(QString());
}

void RegisterBrowser::Edit1Change() {
    // Runs on every change of the search text, with the section, the text and the filter box's
    // state.
    SearchRegister(Table1, ComboBox1->currentText(), Edit1->text(), cbUseFilter->isChecked());
}

void RegisterBrowser::Table1AfterClose() {
    // The fields are unbound before the box and picture are cleared, so the clearing writes into
    // no record.
    setGridPlace(kGridTop, kGridHeight);
    memoField_.clear();
    {
        const QSignalBlocker quiet(DBMemo1);
        DBMemo1->clear();
    }
    DBMemo1->hide();
    imageField_.clear();
    DBImage1->setPicture({});
    DBImage1->hide();
    Label3->hide();
    LabelLogo->hide();
    LabelOpisanie->hide();
}

void RegisterBrowser::DBImage1Click() {
    const std::optional<QString> file = Dialogs::current().openPicture(QString());
    // No file means the dialog was cancelled, and the record is left alone.
    if (!file)
        return;
    Table1.edit();
    // An icon or metafile gives no bytes, so the logo field is emptied.
    Table1.setPicture(imageField_, LogoFile::bitmapFromFile(*file));
    Table1.post();
}

void RegisterBrowser::SpeedButton1Click() {
    close();
}

void RegisterBrowser::closeEvent(QCloseEvent* event) {
    if (!runGuarded([this] { storeOpenRecord(); })) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void RegisterBrowser::storeOpenRecord() {
    // The editor is committed first, so a new record whose only typing sits in the open cell
    // counts as modified and is stored.
    commitOpenEditor();
    if (!Table1.isOpen())
        return;
    if (Table1.state() == RegisterTable::State::Insert && !Table1.isModified())
        Table1.cancel();
    else
        Table1.post();
}

void RegisterBrowser::SpeedButton2Click() {
    // "Добави" takes no focus, so a cell still being edited would not be stored before the take.
    commitOpenEditor();
    // With no register open, or after a failed open, nothing is taken.
    if (openId_)
        taker_.take(*openId_, Table1, DBMemo1->toPlainText());
}

void RegisterBrowser::commitOpenEditor() {
    delegate_->commitOpenEditor();
}

// The grid shows the table's current record as its current row.
void RegisterBrowser::followTable() {
    following_ = true;
    const int row = Table1.currentRow();
    if (row >= 0 && DataSource1->columnCount() > 0) {
        // The grid keeps its current column. With no current index the column is -1, so column 0
        // is used.
        const int column = std::max(DBGrid1->currentIndex().column(), 0);
        DBGrid1->setCurrentIndex(DataSource1->index(row, column));
    } else {
        // With no current record, or a table with no columns, the grid has no current cell.
        DBGrid1->setCurrentIndex({});
    }
    following_ = false;
    showMemo();
    showImage();
}

// Moving the grid's cursor to another row saves the record it leaves.
void RegisterBrowser::gridRowChosen(int row) {
    try {
        // Moving the table saves the record it leaves; when that throws, the grid is put back on
        // the table's row before the error goes on.
        Table1.moveToRow(row);
    } catch (...) {
        followTable();
        throw;
    }
    // When the table lands on a row other than the one clicked, the grid follows it there.
    if (Table1.currentRow() != row)
        followTable();
}

void RegisterBrowser::showMemo() {
    if (memoField_.isEmpty() || !Table1.isOpen())
        return;
    const QString text = Table1.text(memoField_);
    // When the text is the same, it is not set again, since setPlainText would reset the cursor
    // while the user types.
    if (DBMemo1->toPlainText() == text)
        return;
    // showingMemo_ marks the textChanged that setPlainText emits, so memoEdited does not write the
    // shown text back.
    showingMemo_ = true;
    DBMemo1->setPlainText(text);
    showingMemo_ = false;
}

void RegisterBrowser::memoEdited() {
    if (showingMemo_ || memoField_.isEmpty() || !Table1.isOpen())
        return;
    const QString text = DBMemo1->toPlainText();
    // The record is written only when its text differs, so an unchanged box puts no record into
    // editing.
    if (Table1.text(memoField_) != text)
        Table1.setText(memoField_, text);
}

void RegisterBrowser::showImage() {
    if (imageField_.isEmpty() || !Table1.isOpen())
        return;
    // The bound field's picture is shown as it is read, whatever record is current.
    DBImage1->setPicture(Table1.picture(imageField_));
}

// Escape in the grid (outside a cell being edited, whose editor takes its own Escape) drops the
// changes of the record being edited.
bool RegisterBrowser::eventFilter(QObject* watched, QEvent* event) {
    // A state other than Browse means a record is being edited or inserted. The key is consumed,
    // so the grid does not also act on it.
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        Table1.state() != RegisterTable::State::Browse) {
        Table1.cancel();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
