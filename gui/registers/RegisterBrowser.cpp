/*
 * Hosts one register at a time in a single window, built around a shared RegisterTable.
 * openRegister closes the previous register and opens the chosen one's file. It then refills the
 * section list and binds and shows the description box or the logo picture the register uses. The
 * grid reads the table through RegisterTableModel and edits cells through RegisterGridDelegate.
 * Table signals move the grid's current row (followTable), and grid row changes move the table
 * (gridRowChosen); following_ keeps the two from echoing each other. Controls are kept in design
 * coordinates in anchored_ and re-placed by applyAnchors on every resize. build() must run before
 * anything touches the controls, so setVisible and openRegister both call it.
 */
#include "gui/registers/RegisterBrowser.h"

#include "core/platform/Dialogs.h"
#include "core/platform/ErrorGuard.h"
#include "core/registers/RegisterSearch.h"
#include "core/registers/RegisterTableModel.h"
#include "core/registers/TakeTarget.h"
#include "gui/platform/Fonts.h"
#include "gui/registers/LogoFile.h"
#include "gui/registers/RegisterGridDelegate.h"
#include "gui/registers/RegisterImage.h"
#include "gui/registers/RegisterNavigator.h"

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

// Pixel height of every grid row, set as the vertical header's default section size.
constexpr int kGridRowHeight = 18;

// Where the controls lie in the window's design size; the anchors stretch them from there.
namespace Place {
// The window's initial top-left position, passed to move() in the constructor; it is not part of
// the anchoring.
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
constexpr QRect take(506, 368, 87, 22);
constexpr QRect exit(602, 368, 87, 22);
}  // namespace Place

// Field names looked up with table_.field() when a register is opened; openRegister stores the
// name the table returns for each, not this literal.
const QString kLogoField = QStringLiteral("Лого");
const QString kDescriptionField = QStringLiteral("описание на стока/услуга");

// The label is parented to `parent`, so Qt deletes it with the browser; its font comes from
// arialPx at `pixels` pixel size, bold on request.
QLabel* label(QWidget* parent, const QString& text, int pixels, bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setFont(arialPx(pixels, bold));
    return l;
}

}  // namespace

// Sets up only the window itself; the controls are made later by build(), so grid_ and delegate_
// stay null until then.
RegisterBrowser::RegisterBrowser(const QString& startDirectory, TakeTarget& taker, Dialogs& dialogs,
                                 QWidget* parent)
    : QWidget(parent), startDirectory_(startDirectory), taker_(taker), dialogs_(dialogs) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(Registers::info(Registers::Id::Customers).caption);
    setFont(arialPx(11));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kScreenGrey);
    setPalette(p);
    resize(kDesignWidth, kDesignHeight);
    move(Place::window);
}

// Blocking the table's signals keeps anything it emits while it is destroyed from reaching slots
// such as tableClosed, which would use grid_ after it is deleted here.
RegisterBrowser::~RegisterBrowser() {
    // The grid and its model read the table; they go before it does.
    table_.blockSignals(true);
    delete grid_;
    delete model_;
}

// grid_ serves as the built flag, because createGrid sets it, so a second call returns at once.
// connectControls needs every control and the grid's selection model, so it runs after all the
// create steps.
void RegisterBrowser::build() {
    if (grid_)
        return;
    createSearchLine();
    createGrid();
    createRecordExtras();
    createButtons();
    connectControls();
    nameControls();
}

void RegisterBrowser::createSearchLine() {
    navigator_ = new RegisterNavigator(this);
    place(navigator_, Place::navigator, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);

    searchCaption_ = label(this, QStringLiteral("Търси :"), 13);
    place(searchCaption_, {Place::searchCaption, searchCaption_->sizeHint()});

    searchEdit_ = new QLineEdit(this);
    searchEdit_->setFont(arialPx(13));
    searchEdit_->setFrame(false);
    searchEdit_->setStyleSheet(QStringLiteral("QLineEdit { border: none; %1 }").arg(desktopText()));
    place(searchEdit_, Place::searchText, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);

    sectionCaption_ = label(this, QStringLiteral("Раздел :"), 13);
    place(sectionCaption_, {Place::sectionCaption, sectionCaption_->sizeHint()},
          Qt::TopEdge | Qt::RightEdge);

    sectionList_ = new QComboBox(this);
    sectionList_->setEditable(false);
    sectionList_->setFont(arialPx(13));
    // Flat, so that no lighter shading of the style comes under the white text, and the open
    // list in the same colours: its entries are drawn in the box's white text.
    sectionList_->setStyleSheet(
        QStringLiteral("QComboBox { %1 border: 1px solid %2; padding-left: 3px; }"
                       "QComboBox QAbstractItemView { %1 selection-background-color: %2; "
                       "selection-color: white; }")
            .arg(desktopText(), kDesktopBlue.darker(150).name()));
    place(sectionList_, Place::section, Qt::TopEdge | Qt::RightEdge);
}

void RegisterBrowser::createGrid() {
    // The model and the delegate both read table_ by reference; the destructor deletes grid and
    // model itself so that they go before table_.
    model_ = new RegisterTableModel(table_, this);
    grid_ = new QTableView(this);
    grid_->setModel(model_);
    grid_->setFrameShape(QFrame::NoFrame);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts on a double click, the edit key or any typed key.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->setStyleSheet(QStringLiteral("QHeaderView::section { %1 border: 1px solid %2; }"
                                        "QHeaderView::section:horizontal { padding-left: 2px; }"
                                        "QTableCornerButton::section { %1 }")
                             .arg(desktopText(), kScreenGrey.name()));
    grid_->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
    grid_->verticalHeader()->setMinimumWidth(14);
    // A field name wider than its column keeps its beginning: centred, it lost its first letters.
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    delegate_ = new RegisterGridDelegate(table_, this);
    grid_->setItemDelegate(delegate_);
    // The browser watches the grid's key presses for Escape; see eventFilter.
    grid_->installEventFilter(this);
    // Anchored to all four edges, so the grid takes all the growth of the window in both
    // directions; setGridPlace later replaces this entry per register.
    place(grid_, {8, kGridTop, 681, kGridHeight},
          Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
}

// The goods' description and the own firm's logo, shown only for their registers.
void RegisterBrowser::createRecordExtras() {
    descriptionEdit_ = new QPlainTextEdit(this);
    descriptionEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    descriptionEdit_->hide();
    place(descriptionEdit_, Place::description);

    descriptionCaption_ = label(this, QStringLiteral("Описание на стоката/услугата"), 13, true);
    place(descriptionCaption_, {Place::descriptionCaption, descriptionCaption_->sizeHint()});
    descriptionCaption_->hide();

    descriptionHint_ = label(this, QStringLiteral("(Описание на стоката/услугата)"), 11);
    place(descriptionHint_, {Place::descriptionHint, descriptionHint_->sizeHint()});
    descriptionHint_->hide();

    // Shown only for FirmProfile; a click on it runs loadLogo.
    logoImage_ = new RegisterImage(this);
    place(logoImage_, Place::logo);
    logoImage_->hide();

    logoCaption_ = label(this, QStringLiteral("Лого\n(натиснете върху\nбялото поле)"), 13, true);
    place(logoCaption_, {Place::logoCaption, logoCaption_->sizeHint()});
    logoCaption_->hide();
}

void RegisterBrowser::createButtons() {
    takeButton_ = new QToolButton(this);
    takeButton_->setText(QStringLiteral("Добави"));
    takeButton_->setAutoRaise(true);
    // Anchored to the right edge only, so the button follows the right side. With neither top nor
    // bottom set, it moves down by half of the window's height growth.
    place(takeButton_, Place::take, Qt::RightEdge);

    exitButton_ = new QToolButton(this);
    exitButton_->setText(QStringLiteral("Изход"));
    exitButton_->setAutoRaise(true);
    place(exitButton_, Place::exit, Qt::RightEdge);
}

void RegisterBrowser::connectControls() {
    // Control handlers are wrapped in guarded, while the table's own signals further down connect
    // directly.
    connect(navigator_, &RegisterNavigator::firstClicked, this,
            guarded([this] { table_.first(); }));
    connect(navigator_, &RegisterNavigator::lastClicked, this, guarded([this] { table_.last(); }));
    connect(navigator_, &RegisterNavigator::insertClicked, this,
            guarded([this] { table_.insert(); }));
    connect(navigator_, &RegisterNavigator::deleteClicked, this,
            guarded([this] { table_.remove(); }));
    connect(navigator_, &RegisterNavigator::refreshClicked, this,
            guarded([this] { table_.refresh(); }));
    connect(searchEdit_, &QLineEdit::textChanged, this, guarded([this] { searchTextChanged(); }));
    connect(sectionList_, &QComboBox::activated, this, guarded([this] { sectionChosen(); }));
    connect(logoImage_, &RegisterImage::clicked, this, guarded([this] { loadLogo(); }));
    connect(exitButton_, &QToolButton::clicked, this, guarded([this] { leave(); }));
    connect(takeButton_, &QToolButton::clicked, this, guarded([this] { takeCurrentRecord(); }));
    connect(descriptionEdit_, &QPlainTextEdit::textChanged, this,
            guarded([this] { memoEdited(); }));

    // aboutToChangeRows stores a cell still being edited before the table's rows change. rowsReset
    // and currentMoved put the grid on the table's current record.
    connect(&table_, &RegisterTable::afterClose, this, &RegisterBrowser::tableClosed);
    connect(&table_, &RegisterTable::aboutToChangeRows, this, &RegisterBrowser::commitOpenEditor);
    connect(&table_, &RegisterTable::rowsReset, this, &RegisterBrowser::followTable);
    connect(&table_, &RegisterTable::currentMoved, this, &RegisterBrowser::followTable);
    // After the current record is edited, the description and the logo are redrawn from it.
    connect(&table_, &RegisterTable::currentEdited, this, [this] {
        showMemo();
        showImage();
    });
    // following_ is true while followTable sets the grid's row itself, so a change the table
    // caused is not sent back to it as a choice. Invalid indexes, such as a cleared current index,
    // are ignored.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!following_ && current.isValid())
                    runGuarded([&] { gridRowChosen(current.row()); });
            });
}

// The design's names, by which the controls are found from outside the screen.
void RegisterBrowser::nameControls() {
    // clang-format off
    const std::pair<QObject*, const char*> names[] = {
        {navigator_, "DBNavigator1"}, {searchCaption_, "Label1"}, {searchEdit_, "Edit1"}, {sectionCaption_, "Label2"},
        {sectionList_, "ComboBox1"}, {grid_, "DBGrid1"}, {descriptionEdit_, "DBMemo1"},
        {descriptionCaption_, "LabelOpisanie"}, {descriptionHint_, "Label3"}, {logoImage_, "DBImage1"},
        {logoCaption_, "LabelLogo"}, {takeButton_, "SpeedButton2"},
        {exitButton_, "SpeedButton1"}};
    // clang-format on
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));
}

// Entries are keyed by widget pointer, so calling again for the same control (as setGridPlace does
// for the grid) replaces its rectangle and edges instead of adding a second entry. Every call
// re-applies all anchors at the current window size.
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
    // dw and dh are the growth over the design size, negative when the window is smaller. At width
    // 799, dw is 100, so the search text (left and right) grows from 297 to 397 wide and the
    // section list (right) moves from x 425 to 525. With height 496, dh is 100 and the buttons
    // (neither top nor bottom) move down by 50, from y 368 to 418.
    const int dw = width() - kDesignWidth;
    const int dh = height() - kDesignHeight;
    for (const Anchored& a : std::as_const(anchored_)) {
        QRect r = a.design;
        const bool left = a.edges & Qt::LeftEdge, right = a.edges & Qt::RightEdge;
        const bool top = a.edges & Qt::TopEdge, bottom = a.edges & Qt::BottomEdge;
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

// anchored_ is empty before build(), so a resize before then places nothing.
void RegisterBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyAnchors();
}

// Changes only the grid's design top and height; left 8, width 681 and all four anchored edges
// stay.
void RegisterBrowser::setGridPlace(int top, int height) {
    place(grid_, {8, top, 681, height},
          Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
}

void RegisterBrowser::openCustomers() {
    openRegister(Registers::Id::Customers);
}

void RegisterBrowser::openGoods() {
    openRegister(Registers::Id::Goods);
}

void RegisterBrowser::openBankDetails() {
    openRegister(Registers::Id::BankDetails);
}

void RegisterBrowser::openFirmProfile() {
    openRegister(Registers::Id::FirmProfile);
}

void RegisterBrowser::openCurrencies() {
    openRegister(Registers::Id::Currencies);
}

void RegisterBrowser::openRegister(Registers::Id id) {
    // build() first, because every step below uses the controls and the grid.
    build();
    const Registers::Info& r = Registers::info(id);
    // tableClosed, run on the table's afterClose signal, is what puts the grid back to its default
    // place and unbinds and hides the description and the logo.
    table_.close();
    // openId_ stays empty until the open succeeds, so when table_.open throws, openRegisterId()
    // reports no register.
    openId_.reset();
    setWindowTitle(r.caption);
    // Goods puts the grid at 120 with height 241, and FirmProfile at 168 with 193. Both end at
    // design y 361, like the default 64 + 297, which leaves room above for the description or the
    // logo.
    if (id == Registers::Id::Goods) {
        descriptionHint_->hide();
        setGridPlace(120, 241);
    } else if (id == Registers::Id::FirmProfile) {
        setGridPlace(168, 193);
    }
    // The folder path ends in a slash before the register's fileName is joined to it; for a start
    // directory /data that is /data/DB/.
    table_.open(QDir(startDirectory_).filePath(QStringLiteral("DB")) + QLatin1Char('/'),
                r.fileName);
    openId_ = id;

    // One register's search never carries over into another's: the search text goes, the
    // filter went with the old register, and the sections are the new register's fields.
    {
        // Blocked so that clearing the text does not run a search on the newly opened register.
        const QSignalBlocker quiet(searchEdit_);
        searchEdit_->clear();
    }
    fillSections();
    // The section's values are read now, so that typing the first letter does not wait.
    if (sectionList_->count() > 0)
        table_.readForSearch(sectionList_->currentText());

    // FirmProfile and BankDetails go back to the record the taker remembered for them. Only
    // FirmProfile binds the logo field, and only Goods binds the description field.
    if (id == Registers::Id::FirmProfile) {
        table_.setRecNo(taker_.rememberedRecord(id));
        logoCaption_->show();
        imageField_ = table_.field(kLogoField).name;
        showImage();
        logoImage_->show();
    } else if (id == Registers::Id::BankDetails) {
        table_.setRecNo(taker_.rememberedRecord(id));
    } else if (id == Registers::Id::Goods) {
        memoField_ = table_.field(kDescriptionField).name;
        showMemo();
        descriptionEdit_->show();
        descriptionCaption_->show();
    }
    showBrowser();
}

// show() only when hidden; raising and activating bring an already open browser to the front, and
// the activation refreshes the table through changeEvent.
void RegisterBrowser::showBrowser() {
    if (isHidden())
        show();
    raise();
    activateWindow();
}

// The first field becomes the section; with no fields the index is -1 and the list stays empty.
void RegisterBrowser::fillSections() {
    const QSignalBlocker quiet(sectionList_);
    sectionList_->clear();
    sectionList_->addItems(table_.fieldNames());
    sectionList_->setCurrentIndex(sectionList_->count() > 0 ? 0 : -1);
}

void RegisterBrowser::setVisible(bool visible) {
    // The controls are made before the first showing, so that they show with the window.
    if (visible)
        build();
    QWidget::setVisible(visible);
}

// Shows that the program requests, not spontaneous ones from the window system, refill the
// sections from the open table's fields each time.
void RegisterBrowser::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        runGuarded([this] { fillSections(); });
}

// Each time the browser becomes the active window, the open register is refreshed.
void RegisterBrowser::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        runGuarded([this] { refreshOnActivation(); });
}

void RegisterBrowser::refreshOnActivation() {
    table_.refresh();
}

// The chosen field is moved to the table's first place, and its values are read for searching.
void RegisterBrowser::sectionChosen() {
    const QString section = sectionList_->currentText();
    table_.moveFieldFirst(section);
    table_.readForSearch(section);
    // A section of names or numbers sends the focus to the search text; the others leave it on
    // the list.
    const bool toSearch =
        (openId_ == Registers::Id::Customers &&
         (section == QStringLiteral("КЛИЕНТ") || section == QStringLiteral("Идент №"))) ||
        (openId_ == Registers::Id::Goods &&
         (section == QStringLiteral("Пор. №") ||
          section == QStringLiteral("Описание на стока/услуга")));
    if (toSearch)
        searchEdit_->setFocus();
    // Left unblocked, so when the box held text, textChanged runs the search with empty text on
    // the new section.
    searchEdit_->setText(QString());
}

void RegisterBrowser::searchTextChanged() {
    // A found record always narrows the view.
    SearchRegister(table_, sectionList_->currentText(), searchEdit_->text());
}

// Undoes everything openRegister sets per register. memoField_ is cleared before the box, and the
// box's signals are blocked as well, so memoEdited writes nothing.
void RegisterBrowser::tableClosed() {
    setGridPlace(kGridTop, kGridHeight);
    memoField_.clear();
    {
        const QSignalBlocker quiet(descriptionEdit_);
        descriptionEdit_->clear();
    }
    descriptionEdit_->hide();
    imageField_.clear();
    logoImage_->setPicture({});
    logoImage_->hide();
    descriptionHint_->hide();
    logoCaption_->hide();
    descriptionCaption_->hide();
}

// A cancelled file dialog changes nothing. Otherwise the logo field gets the file's bitmap bytes
// inside an edit that is then posted. An icon or metafile gives no bytes, so the stored logo
// becomes empty.
void RegisterBrowser::loadLogo() {
    const std::optional<QString> file = dialogs_.openPicture(QString());
    if (!file)
        return;
    table_.edit();
    table_.setPicture(imageField_, LogoFile::bitmapFromFile(*file));
    table_.post();
}

// close() goes through closeEvent, which may keep the window open.
void RegisterBrowser::leave() {
    close();
}

// A false result from runGuarded means the store failed; ignoring the event keeps the window open
// with the record unsaved.
void RegisterBrowser::closeEvent(QCloseEvent* event) {
    if (!runGuarded([this] { storeOpenRecord(); })) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void RegisterBrowser::storeOpenRecord() {
    // The open cell editor is committed first, so its text is in the record before post.
    commitOpenEditor();
    if (!table_.isOpen())
        return;
    // A record in Insert state that nothing modified is cancelled; in every other case post is
    // called.
    if (table_.state() == RegisterTable::State::Insert && !table_.isModified())
        table_.cancel();
    else
        table_.post();
}

void RegisterBrowser::takeCurrentRecord() {
    // "Добави" takes no focus, so a cell still being edited would not be stored before the take.
    commitOpenEditor();
    // Without an open register nothing is taken. The description box's text always goes along, and
    // outside Goods that box is empty.
    if (openId_)
        taker_.take(*openId_, table_, descriptionEdit_->toPlainText());
}

void RegisterBrowser::commitOpenEditor() {
    // delegate_ is null before build(), so this does nothing then.
    if (delegate_)
        delegate_->commitOpenEditor();
}

// The grid shows the table's current record as its current row.
void RegisterBrowser::followTable() {
    following_ = true;
    const int row = table_.currentRow();
    if (row >= 0 && model_->columnCount() > 0) {
        // The grid keeps its current column, or column 0 when it has none (-1). A cursor in column
        // 3 with the table moved to row 10 gives index (10, 3).
        const int column = std::max(grid_->currentIndex().column(), 0);
        grid_->setCurrentIndex(model_->index(row, column));
    } else {
        // When the table reports no current row or the model has no columns, the grid's current
        // index is cleared.
        grid_->setCurrentIndex({});
    }
    following_ = false;
    showMemo();
    showImage();
}

// Moving the grid's cursor to another row saves the record it leaves.
void RegisterBrowser::gridRowChosen(int row) {
    // If the move throws, the grid is put back on the table's current row before the error is
    // passed on to the caller's runGuarded.
    try {
        table_.moveToRow(row);
    } catch (...) {
        followTable();
        throw;
    }
    // The table may settle on a different row than the one asked for; the grid then follows it.
    if (table_.currentRow() != row)
        followTable();
}

void RegisterBrowser::showMemo() {
    if (memoField_.isEmpty() || !table_.isOpen())
        return;
    const QString text = table_.text(memoField_);
    if (descriptionEdit_->toPlainText() == text)
        return;
    showingMemo_ = true;
    descriptionEdit_->setPlainText(text);
    showingMemo_ = false;
}

void RegisterBrowser::memoEdited() {
    // setText is called only when the box's text differs from the field, so unchanged text never
    // writes the record.
    if (showingMemo_ || memoField_.isEmpty() || !table_.isOpen())
        return;
    const QString text = descriptionEdit_->toPlainText();
    if (table_.text(memoField_) != text)
        table_.setText(memoField_, text);
}

// Reads the bound field's bytes on every call; bytes that are no bitmap show the empty white
// field.
void RegisterBrowser::showImage() {
    if (imageField_.isEmpty() || !table_.isOpen())
        return;
    logoImage_->setPicture(table_.picture(imageField_));
}

// Escape in the grid (outside a cell being edited, whose editor takes its own Escape) drops the
// changes of the record being edited.
bool RegisterBrowser::eventFilter(QObject* watched, QEvent* event) {
    // Acts only while the table is not in Browse state; otherwise Escape reaches the grid as
    // usual. Returning true consumes the key.
    if (watched == grid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        table_.state() != RegisterTable::State::Browse) {
        table_.cancel();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
