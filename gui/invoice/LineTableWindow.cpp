/*
 * Runs the article table window over a LineTable model and a DocumentSettings object, both owned
 * elsewhere. The constructor loads the settings and settles the VAT rate before any control
 * exists, while the controls are built only on the first showing, through setVisible and build.
 * Methods that touch controls therefore check built_, and entry_ holds the article entry until the
 * fields exist. Changes in the choice lists are written to the settings and re-emitted as signals,
 * and changes to the table refresh the totals and the currency box through showTable. Typing in
 * the quantity and unit price fields is checked against EntryRules both before each key, in
 * eventFilter, and after each change, in entryTextChanged.
 */
#include "gui/invoice/LineTableWindow.h"

#include "core/invoice/DocumentChoices.h"
#include "core/invoice/VatRateQuestion.h"
#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"
#include "core/platform/ErrorGuard.h"
#include "gui/platform/Fonts.h"

#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <utility>

namespace {

// One width per column of InvoiceLine, in column order; the array is sized by ColumnCount.
const int kColumnWidths[InvoiceLine::ColumnCount] = {51, 269, 53, 53, 91, 90, 89, 90};
// Used as both the default and the minimum row height, and set again on every row by showTable.
constexpr int kRowHeight = 18;

// Bold white on the desktop colour, borderless: the entry line's look.
void entryLook(QWidget* field) {
    field->setFont(arialPx(13, true));
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, kDesktopBlue);
    palette.setColor(QPalette::Text, Qt::white);
    field->setPalette(palette);
}

// adjustSize fits the label to its first text; showTable resizes the labels again as their texts
// change.
QLabel* label(QWidget* parent, int x, int y, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);  // the VAT caption carries the settings file's text
    l->move(x, y);
    l->adjustSize();
    return l;
}

// The placeholder is given as the edit's actual contents rather than as Qt's placeholder text, so
// entry() reads it back until it is changed.
QLineEdit* entryEdit(QWidget* parent, const QRect& geometry, const QString& placeholder) {
    auto* edit = new QLineEdit(placeholder, parent);
    edit->setGeometry(geometry);
    edit->setFrame(false);
    entryLook(edit);
    edit->hide();
    return edit;
}

QComboBox* choiceList(QWidget* parent, int x, int y, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // With NoInsert, a typed text is never added to the list's items.
    box->setInsertPolicy(QComboBox::NoInsert);
    // What is typed is what goes onto the page and into the settings: no inline completion, and
    // Enter matches an item only by its exact letters.
    box->setCompleter(nullptr);
    box->addItems(items);
    box->move(x, y);
    // The width is fixed at 257; only the height follows the style's size hint.
    box->resize(257, box->sizeHint().height());
    return box;
}

}  // namespace

// startUp runs in the constructor, so the settings and the table's currency are ready before any
// control is built. The connections to the table lead to showTable, which does nothing until build
// has run.
LineTableWindow::LineTableWindow(const QString& startDirectory, LineTable& table,
                                 DocumentSettings& settings, Dialogs& dialogs, const QDate& today,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      startDirectory_(startDirectory),
      table_(table),
      settings_(settings),
      dialogs_(dialogs) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Таблица"));
    setFixedSize(818, 473);
    move(124, 125);
    setBackground(this, kScreenGrey);
    setFont(arialPx(11));
    // startUp runs before the table's signals are connected, so table changes made while starting
    // up reach showTable only through the later call in build.
    startUp(today);
    connect(&table_, &LineTable::stateChanged, this, &LineTableWindow::showTable);
    connect(&table_, &QAbstractItemModel::rowsInserted, this, &LineTableWindow::showTable);
}

void LineTableWindow::build() {
    // build runs once, so the list connections made in showSettings are never doubled.
    if (built_)
        return;
    built_ = true;
    createGrid();
    createTotals();
    createChoiceLists();
    createEntryLine();
    // The tab order runs from the grid through the three document lists to the currency box; the
    // flat buttons take no focus and are not in it.
    setTabOrder(articleGrid_, documentTypeList_);
    setTabOrder(documentTypeList_, noteTypeList_);
    setTabOrder(noteTypeList_, groundList_);
    setTabOrder(groundList_, currencyList_);
    nameControls();
    // The lists are filled and connected first, then the stored entry is pushed into the fields,
    // and then the totals are shown.
    showSettings();
    setEntry(entry_);
    showTable();
}

// The article grid and its right-click menu.
void LineTableWindow::createGrid() {
    articleGrid_ = new QTableView(this);
    articleGrid_->setObjectName(QStringLiteral("StringGrid1"));
    articleGrid_->setGeometry(8, 8, 801, 361);
    // The grid shows and edits the table directly as its model, so typed cells go straight into
    // table_.
    articleGrid_->setModel(&table_);
    articleGrid_->setFont(arialPx(13));
    articleGrid_->horizontalHeader()->hide();
    articleGrid_->verticalHeader()->hide();
    articleGrid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    articleGrid_->verticalHeader()->setMinimumSectionSize(kRowHeight);
    for (int c = 0; c < InvoiceLine::ColumnCount; ++c)
        articleGrid_->setColumnWidth(c, kColumnWidths[c]);
    articleGrid_->setFrameShape(QFrame::NoFrame);
    articleGrid_->setShowGrid(true);
    articleGrid_->setTextElideMode(Qt::ElideNone);  // a long text is cut at the cell edge
    articleGrid_->setWordWrap(false);
    articleGrid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    articleGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    articleGrid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid stays disabled until showTable enables it from the table's editable state.
    articleGrid_->setEnabled(false);

    tableMenu_ = new QMenu(this);
    addEmptyRowAction_ = tableMenu_->addAction(QStringLiteral("Добави празен ред"));
    clearAllAction_ = tableMenu_->addAction(QStringLiteral("Изчисти всичко"));
    connect(addEmptyRowAction_, &QAction::triggered, this, guarded([this] { addEmptyRow(); }));
    connect(clearAllAction_, &QAction::triggered, this, guarded([this] { clearAll(); }));
    // The menu position arrives in viewport coordinates and must be mapped to global screen
    // coordinates for popup.
    connect(articleGrid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        tableMenu_->popup(articleGrid_->viewport()->mapToGlobal(at));
    });
}

// The "Таблица" button and the totals under the grid.
void LineTableWindow::createTotals() {
    tableMenuButton_ = new QToolButton(this);
    tableMenuButton_->setText(QStringLiteral("Таблица"));
    tableMenuButton_->setAutoRaise(true);
    tableMenuButton_->setFocusPolicy(Qt::NoFocus);  // flat buttons take no focus; Tab skips them
    tableMenuButton_->setGeometry(8, 372, 153, 22);
    connect(tableMenuButton_, &QToolButton::clicked, this, guarded([this] { popUpTableMenu(); }));

    totalsPanel_ = new QFrame(this);
    totalsPanel_->setGeometry(8, 400, 144, 62);
    setBackground(totalsPanel_, QColor(211, 211, 211));
    netCaption_ = label(totalsPanel_, 1, 1, QStringLiteral("Всичко :"));
    // The value labels start at x 137, near the panel's right edge; showTable widens the panel as
    // their texts grow.
    netLabel_ = label(totalsPanel_, 137, 1);
    vatCaptionLabel_ = label(totalsPanel_, 1, 15);
    vatLabel_ = label(totalsPanel_, 137, 33);
    grandCaption_ = label(totalsPanel_, 1, 47, QStringLiteral("Общо :"));
    grandLabel_ = label(totalsPanel_, 137, 47);
    for (QLabel* l :
         {vatCaptionLabel_, vatLabel_, grandCaption_, grandLabel_, netCaption_, netLabel_})
        setTextColour(l, Qt::black);
}

// The document choices and the document's currency, with the grounds' "?".
void LineTableWindow::createChoiceLists() {
    documentTypeCaption_ = label(this, 480, 388, QStringLiteral("Документ"));
    noteTypeCaption_ = label(this, 480, 414, QStringLiteral("Известие"));
    groundCaption_ = label(this, 480, 438, QStringLiteral("Основания"));
    documentTypeList_ = choiceList(this, 552, 384, DocumentChoices::documentTypes());
    noteTypeList_ = choiceList(this, 552, 410, DocumentChoices::noteTypes());
    groundList_ = choiceList(this, 552, 436, DocumentChoices::grounds());
    currencyCaption_ = label(this, 170, 388, QStringLiteral("Валута на документа"));
    // Only the lev and euro codes are offered, and since the box is made uneditable below, nothing
    // else can be chosen.
    currencyList_ =
        choiceList(this, 282, 384, {HomeCurrency::lev().code, HomeCurrency::euro().code});
    currencyList_->setEditable(false);
    // The currency box is narrowed to 70 pixels and given the document list's height.
    currencyList_->resize(70, documentTypeList_->height());

    groundsButton_ = new QToolButton(this);
    groundsButton_->setText(QStringLiteral("?"));
    groundsButton_->setAutoRaise(true);
    groundsButton_->setFocusPolicy(Qt::NoFocus);
    groundsButton_->setGeometry(368, 428, 31, 30);
    groundsButton_->setFont(arialPx(13, true));
    setTextColour(groundsButton_, Qt::red);
    connect(groundsButton_, &QToolButton::clicked, this, guarded([this] { showGrounds(); }));
}

// The entry line: the hidden fields that show the goods take's entry; Enter in one of them or
// the hidden "Добави" adds what they hold as an article.
void LineTableWindow::createEntryLine() {
    // The entry line lies over the top of the grid and is never shown.
    partNumberEdit_ = entryEdit(this, {8, 6, 65, 19}, ArticleEntry::kPartNumberPlaceholder);
    // The part number field takes at most 6 characters.
    partNumberEdit_->setMaxLength(6);
    descriptionEdit_ = new QPlainTextEdit(ArticleEntry::kDescriptionPlaceholder, this);
    descriptionEdit_->setGeometry(80, 6, 537, 43);
    descriptionEdit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    descriptionEdit_->setFrameShape(QFrame::NoFrame);
    entryLook(descriptionEdit_);
    descriptionEdit_->hide();
    measureEdit_ = entryEdit(this, {624, 6, 49, 19}, ArticleEntry::kMeasurePlaceholder);
    quantityEdit_ = entryEdit(this, {680, 6, 49, 19}, ArticleEntry::kQuantityPlaceholder);
    unitPriceEdit_ = entryEdit(this, {736, 6, 73, 19}, ArticleEntry::kUnitPricePlaceholder);
    addButton_ = new QToolButton(this);
    addButton_->setText(QStringLiteral("Добави"));
    addButton_->setAutoRaise(true);
    addButton_->setGeometry(120, 28, 689, 22);
    addButton_->hide();
    connect(addButton_, &QToolButton::clicked, this, guarded([this] { addEntry(); }));
    // Only the four single-line fields are filtered and add on Enter; the multi-line description
    // field is not part of either.
    for (QLineEdit* edit : {partNumberEdit_, measureEdit_, quantityEdit_, unitPriceEdit_}) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::returnPressed, this, guarded([this] { addEntry(); }));
    }
    // After any change, to quantity or unit price, the field's text is run through EntryRules.
    connect(quantityEdit_, &QLineEdit::textChanged, this,
            guarded([this] { entryTextChanged(quantityEdit_, EntryRules::Field::Quantity); }));
    connect(unitPriceEdit_, &QLineEdit::textChanged, this,
            guarded([this] { entryTextChanged(unitPriceEdit_, EntryRules::Field::UnitPrice); }));
}

// The design's names, by which the controls are found from outside the screen.
void LineTableWindow::nameControls() {
    // clang-format off
    const std::pair<QObject*, const char*> names[] = {
        {tableMenuButton_, "SpeedButton4"}, {groundsButton_, "SpeedButton2"},
        {addButton_, "SpeedButton1"}, {totalsPanel_, "Panel1"},
        {vatCaptionLabel_, "Label2"}, {vatLabel_, "Label3"},
        {grandCaption_, "Label4"}, {grandLabel_, "Label5"},
        {netCaption_, "Label6"}, {netLabel_, "Label7"},
        {documentTypeCaption_, "Label15"}, {noteTypeCaption_, "Label16"},
        {groundCaption_, "Label17"}, {currencyCaption_, "Label18"},
        {noteTypeList_, "ComboBox1"}, {documentTypeList_, "ComboBox2"},
        {partNumberEdit_, "ComboBox3"}, {groundList_, "ComboBox4"},
        {currencyList_, "ComboBox5"}, {unitPriceEdit_, "Edit1"},
        {quantityEdit_, "Edit3"}, {measureEdit_, "Edit4"},
        {descriptionEdit_, "Stock"}, {tableMenu_, "PopupMenu1"},
        {addEmptyRowAction_, "N1"}, {clearAllAction_, "Clear1"}};
    // clang-format on
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));
}

void LineTableWindow::startUp(const QDate& today) {
    try {
        // If loading fails with an AppError, the defaults for today are used and a message is
        // shown, and the start goes on.
        settings_ = DocumentSettings::load(startDirectory_, today);
    } catch (const AppError& e) {
        // An unreadable file must not stop the start: the defaults serve, and the file is
        // replaced when the run ends.
        settings_ = DocumentSettings::forNewStart(today);
        dialogs_.message(e.message() +
                         QStringLiteral("\nПрограмата започва с настройките по подразбиране."));
    }
    // The stored rate is read before the settings line is overwritten with the answer from
    // AskVatRate.
    const QString pendingRate = settings_.line(DocumentSettings::VatRate);
    // The table's home currency is set before the caption rows are built.
    table_.setHomeCurrency(HomeCurrency::fromCode(settings_.homeCurrencyCode()));
    BuildCaptionRows(table_, table_.currencyCode);
    settings_.setLine(DocumentSettings::VatRate, AskVatRate(table_, pendingRate, dialogs_));
}

// The lists as the settings hold them, then following every change.
void LineTableWindow::showSettings() {
    {
        // Setting the lists from the settings is not a change the page hears of.
        const QSignalBlocker b2(documentTypeList_), b1(noteTypeList_), b4(groundList_),
            b5(currencyList_);
        documentTypeList_->setEditText(settings_.line(DocumentSettings::DocumentType));
        noteTypeList_->setEditText(settings_.line(DocumentSettings::NoteType));
        groundList_->setEditText(settings_.line(DocumentSettings::Ground));
        // setCurrentText selects the item whose text equals the table's currency code.
        currencyList_->setCurrentText(table_.homeCurrency.code);
    }
    // editTextChanged fires on every keystroke, so the settings and the page follow each letter as
    // it is typed.
    connect(documentTypeList_, &QComboBox::editTextChanged, this,
            [this](const QString& t) { listChanged(DocumentSettings::DocumentType, t); });
    connect(noteTypeList_, &QComboBox::editTextChanged, this,
            [this](const QString& t) { listChanged(DocumentSettings::NoteType, t); });
    connect(groundList_, &QComboBox::editTextChanged, this,
            [this](const QString& t) { listChanged(DocumentSettings::Ground, t); });
    connect(currencyList_, &QComboBox::currentTextChanged, this,
            guarded([this](const QString& code) { homeCurrencyChosen(code); }));
}

void LineTableWindow::listChanged(DocumentSettings::Line line, const QString& text) {
    // Each change is stored in the settings first; only the three document lines are re-emitted.
    settings_.setLine(line, text);
    switch (line) {
        case DocumentSettings::DocumentType:
            emit documentTypeChanged(text);
            break;
        case DocumentSettings::NoteType:
            emit noteTypeChanged(text);
            break;
        case DocumentSettings::Ground:
            emit groundChanged(text);
            break;
        default:
            break;
    }
}

void LineTableWindow::showTable() {
    // Before build, no labels exist to fill.
    if (!built_)
        return;
    const LineTable::Totals& t = table_.totals;
    netLabel_->setText(t.text(t.netHome));
    vatLabel_->setText(t.text(t.vatHome));
    grandLabel_->setText(t.text(t.payableHome));
    vatCaptionLabel_->setText(table_.vatCaptionBg);

    // The value labels grow to the right with their text, and the panel with them.
    int right = 144;
    int bottom = 62;
    for (QLabel* l :
         {vatCaptionLabel_, vatLabel_, grandCaption_, grandLabel_, netCaption_, netLabel_}) {
        l->adjustSize();
        right = std::max(right, l->geometry().right() + 1);
        bottom = std::max(bottom, l->geometry().bottom() + 1);
    }
    totalsPanel_->resize(right, bottom);

    {
        // The box names the currency the document is to be made in, also while a switch of the
        // start folder waits for the table to be cleared.
        const QSignalBlocker quiet(currencyList_);
        // Blocking the box's signals keeps this refresh from being taken for a new choice and
        // calling homeCurrencyChosen.
        currencyList_->setCurrentText(table_.nextHomeCurrencyCode());
    }
    // The row heights are set again on every refresh, so rows the table has just inserted get the
    // design height too.
    articleGrid_->setEnabled(table_.editable);
    for (int r = 0; r < table_.rows(); ++r)
        articleGrid_->setRowHeight(r, kRowHeight);
}

ArticleEntry LineTableWindow::entry() const {
    // Before build, the stored entry stands in for the fields; after build, the fields are the
    // source and entry_ is not refreshed from them.
    if (!built_)
        return entry_;
    ArticleEntry e;
    e.partNumber = partNumberEdit_->text();
    e.description = descriptionEdit_->toPlainText();
    e.measure = measureEdit_->text();
    e.quantity = quantityEdit_->text();
    e.unitPrice = unitPriceEdit_->text();
    return e;
}

void LineTableWindow::setEntry(const ArticleEntry& e) {
    // The entry is stored even before build, so build can push it into the fields later.
    entry_ = e;
    if (!built_)
        return;
    partNumberEdit_->setText(e.partNumber);
    descriptionEdit_->setPlainText(e.description);
    measureEdit_->setText(e.measure);
    quantityEdit_->setText(e.quantity);
    unitPriceEdit_->setText(e.unitPrice);
}

QString LineTableWindow::documentType() const {
    return settings_.line(DocumentSettings::DocumentType);
}

QString LineTableWindow::noteType() const {
    return settings_.line(DocumentSettings::NoteType);
}

QString LineTableWindow::homeCurrency() const {
    return table_.homeCurrency.code;
}

void LineTableWindow::homeCurrencyChosen(const QString& code) {
    try {
        // If the table refuses the currency with an AppError, the box goes back quietly to the
        // table's next currency code and the message is shown; the settings are left unchanged and
        // no signal is emitted.
        table_.setHomeCurrency(HomeCurrency::fromCode(code));
    } catch (const AppError& e) {
        // Amounts in the table are never converted: the old choice stays.
        const QSignalBlocker quiet(currencyList_);
        currencyList_->setCurrentText(table_.nextHomeCurrencyCode());
        dialogs_.message(e.message());
        return;
    }
    // Only a currency the table accepted is saved and announced.
    settings_.setHomeCurrencyCode(code);
    emit homeCurrencyChanged(code);
}

QString LineTableWindow::ground() const {
    return settings_.line(DocumentSettings::Ground);
}

void LineTableWindow::addEntry() {
    ArticleEntry e = entry();
    // AddArticle receives the entry by reference and may change it; the result is written back to
    // the fields before the messages are shown in order.
    const QStringList messages = AddArticle(table_, e);
    setEntry(e);
    for (const QString& m : messages)
        dialogs_.message(m);
}

void LineTableWindow::showGrounds() {
    dialogs_.message(DocumentChoices::groundsMessage());
}

void LineTableWindow::popUpTableMenu() {
    tableMenu_->popup(QCursor::pos());
}

void LineTableWindow::addEmptyRow() {
    AddEmptyRow(table_);
}

void LineTableWindow::clearAll() {
    ClearAll(table_);
}

void LineTableWindow::entryTextChanged(QLineEdit* edit, EntryRules::Field field) {
    // Setting the corrected text fires textChanged again; this flag keeps that second call from
    // applying the rules a second time.
    if (applyingRule_)
        return;
    const EntryRules::AfterChange after = EntryRules::afterChange(field, edit->text());
    (field == EntryRules::Field::Quantity ? quantityLimit_ : unitPriceLimit_) = after.maxLength;
    if (after.text != edit->text()) {
        applyingRule_ = true;
        edit->setText(after.text);
        applyingRule_ = false;
    }
    if (!after.message.isEmpty())
        dialogs_.message(after.message);
}

void LineTableWindow::setVisible(bool visible) {
    // The controls are made before the first showing, so that they show with the window.
    if (visible)
        build();
    QWidget::setVisible(visible);
}

bool LineTableWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return QWidget::eventFilter(watched, event);
    // A click in any of the four fields empties it, and the press still goes on to the field.
    if (event->type() == QEvent::MouseButtonPress) {
        edit->clear();
        return false;
    }
    // Only the quantity and unit price fields have their keys checked.
    if (event->type() != QEvent::KeyPress || (edit != quantityEdit_ && edit != unitPriceEdit_))
        return false;

    const auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    // Keys with no single character, and Enter, pass through, so Enter still reaches returnPressed
    // and adds the entry.
    if (typed.size() != 1 || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return false;  // navigation and editing keys, Enter
    const EntryRules::Field field =
        edit == quantityEdit_ ? EntryRules::Field::Quantity : EntryRules::Field::UnitPrice;
    // Returning true swallows a character the rules reject, so it never reaches the field.
    if (!EntryRules::accepts(field, edit->text(), typed[0]))
        return true;
    const int limit = field == EntryRules::Field::Quantity ? quantityLimit_ : unitPriceLimit_;
    const bool adds = typed[0] != QChar(u'\b');
    // A limit of 0 means there is no limit, and backspace is never blocked. With a limit of 5 and
    // the text "12345", a sixth digit is swallowed unless some text is selected, because selected
    // text would be replaced rather than added to.
    return adds && limit > 0 && edit->text().size() >= limit && !edit->hasSelectedText();
}
