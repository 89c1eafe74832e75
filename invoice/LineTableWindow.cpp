/*
 * Shows the article table for editing together with the document's choices and totals. The grid is
 * a view over the LineTable model, and the panel under it shows the table's totals and is redrawn
 * whenever the table reports a change or new rows. The constructor builds every control, then
 * startUp loads the settings, fills the lists without signals and asks for the VAT rate. Only
 * after that are the lists connected, so from then on every edit is written to the settings and
 * announced by a signal. Hidden entry fields, checked key by key against EntryRules, feed
 * AddArticle.
 */
#include "invoice/LineTableWindow.h"

#include "invoice/DocumentChoices.h"
#include "invoice/VatRateQuestion.h"
#include "platform/AppError.h"
#include "platform/Dialogs.h"
#include "platform/ErrorGuard.h"
#include "platform/Fonts.h"
#include "platform/GridHeight.h"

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

// One width per grid column, indexed by column number; together they take 786 of the grid's 801
// pixels.
const int kColumnWidths[InvoiceLine::ColumnCount] = {51, 269, 53, 53, 91, 90, 89, 90};
// Set as both the default and the minimum row height, and set again on every row in showTable so
// rows added later match.
constexpr int kRowHeight = 18;

// Bold white on the desktop colour, borderless: the entry line's look.
void entryLook(QWidget* field) {
    field->setFont(arialPx(13, true));
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, kDesktopBlue);
    palette.setColor(QPalette::Text, Qt::white);
    field->setPalette(palette);
}

// Labels made with no text start at their smallest size and are resized in showTable once they get
// their values.
QLabel* label(QWidget* parent, int x, int y, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);  // the VAT caption carries the settings file's text
    l->move(x, y);
    l->adjustSize();
    return l;
}

// The constructor's string becomes the field's real text, not Qt placeholder text; eventFilter
// clears it on the first mouse press.
QLineEdit* entryEdit(QWidget* parent, const QRect& geometry, const QString& placeholder) {
    auto* edit = new QLineEdit(placeholder, parent);
    edit->setGeometry(geometry);
    edit->setFrame(false);
    entryLook(edit);
    edit->hide();
    return edit;
}

// NoInsert keeps typed text out of the item list, so the list never gains entries from what the
// user writes.
QComboBox* choiceList(QWidget* parent, int x, int y, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // What is typed is what goes onto the page and into the settings: no inline completion, and
    // Enter matches an item only by its exact letters.
    box->setCompleter(nullptr);
    box->addItems(items);
    box->move(x, y);
    box->resize(257, box->sizeHint().height());
    return box;
}

}  // namespace

// Uses the real current date; the other constructor takes the date so that settings loading can be
// given any day.
LineTableWindow::LineTableWindow(const QString& startDirectory, LineTable& table,
                                 DocumentSettings& settings, QWidget* parent)
    : LineTableWindow(startDirectory, table, settings, QDate::currentDate(), parent) {}

LineTableWindow::LineTableWindow(const QString& startDirectory, LineTable& table,
                                 DocumentSettings& settings, const QDate& today, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      startDirectory_(startDirectory),
      table_(table),
      settings_(settings) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Таблица"));
    setFixedSize(818, 473);
    move(124, 125);
    setBackground(this, kScreenGrey);
    setFont(arialPx(11));
    // The controls must exist before startUp, which fills them from the settings.
    createControls();
    startUp(today);
}

void LineTableWindow::createControls() {
    createGrid();
    createTotals();
    createChoiceLists();
    createEntryLine();
    // Tab runs grid, document, note, ground, currency; the flat buttons take no focus and are not
    // in the chain.
    setTabOrder(StringGrid1, ComboBox2);
    setTabOrder(ComboBox2, ComboBox1);
    setTabOrder(ComboBox1, ComboBox4);
    setTabOrder(ComboBox4, ComboBox5);

    // Both signals redraw the totals and the row heights; rowsInserted is listened to as well so
    // that rows added to the model get their height set.
    connect(&table_, &LineTable::stateChanged, this, &LineTableWindow::showTable);
    connect(&table_, &QAbstractItemModel::rowsInserted, this, &LineTableWindow::showTable);
    nameControls();
}

// The article grid and its right-click menu.
void LineTableWindow::createGrid() {
    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(8, 8, 801, 361);
    StringGrid1->setModel(&table_);
    StringGrid1->setFont(arialPx(13));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StringGrid1->verticalHeader()->setMinimumSectionSize(kRowHeight);
    for (int c = 0; c < InvoiceLine::ColumnCount; ++c)
        StringGrid1->setColumnWidth(c, kColumnWidths[c]);
    StringGrid1->setFrameShape(QFrame::NoFrame);
    StringGrid1->setShowGrid(true);
    StringGrid1->setTextElideMode(Qt::ElideNone);  // a long text is cut at the cell edge
    StringGrid1->setWordWrap(false);
    StringGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Stays disabled until showTable finds the table editable.
    StringGrid1->setEnabled(false);

    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(QStringLiteral("Добави празен ред"));
    Clear1 = PopupMenu1->addAction(QStringLiteral("Изчисти всичко"));
    connect(N1, &QAction::triggered, this, guarded([this] { N1Click(); }));
    connect(Clear1, &QAction::triggered, this, guarded([this] { Clear1Click(); }));
    // The request gives a point in the viewport's coordinates, so it is mapped from the viewport,
    // not the grid, to place the menu under the mouse.
    connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(at));
    });
}

// The "Таблица" button and the totals under the grid.
void LineTableWindow::createTotals() {
    SpeedButton4 = new QToolButton(this);
    SpeedButton4->setText(QStringLiteral("Таблица"));
    SpeedButton4->setAutoRaise(true);
    SpeedButton4->setFocusPolicy(Qt::NoFocus);  // flat buttons take no focus; Tab skips them
    SpeedButton4->setGeometry(8, 372, 153, 22);
    connect(SpeedButton4, &QToolButton::clicked, this, guarded([this] { SpeedButton4Click(); }));

    // 144 x 62 is the panel's smallest size; showTable widens or lengthens it when the values
    // outgrow it.
    Panel1 = new QFrame(this);
    Panel1->setGeometry(8, 400, 144, 62);
    setBackground(Panel1, QColor(211, 211, 211));
    // Captions sit at x = 1 on the left and values at x = 137 on the right; Label2 holds the VAT
    // caption, so its text comes from the table.
    Label6 = label(Panel1, 1, 1, QStringLiteral("Всичко :"));
    Label7 = label(Panel1, 137, 1);
    Label2 = label(Panel1, 1, 15);
    Label3 = label(Panel1, 137, 33);
    Label4 = label(Panel1, 1, 47, QStringLiteral("Общо :"));
    Label5 = label(Panel1, 137, 47);
    for (QLabel* l : {Label2, Label3, Label4, Label5, Label6, Label7})
        setTextColour(l, Qt::black);
}

// The document choices and the document's currency, with the grounds' "?".
void LineTableWindow::createChoiceLists() {
    Label15 = label(this, 480, 388, QStringLiteral("Документ"));
    Label16 = label(this, 480, 414, QStringLiteral("Известие"));
    Label17 = label(this, 480, 438, QStringLiteral("Основания"));
    ComboBox2 = choiceList(this, 552, 384, DocumentChoices::documentTypes());
    ComboBox1 = choiceList(this, 552, 410, DocumentChoices::noteTypes());
    ComboBox4 = choiceList(this, 552, 436, DocumentChoices::grounds());
    Label18 = label(this, 170, 388, QStringLiteral("Валута на документа"));
    // Not editable, so only the two listed codes can be chosen; its height is matched to the
    // document list.
    ComboBox5 = choiceList(this, 282, 384, {HomeCurrency::lev().code, HomeCurrency::euro().code});
    ComboBox5->setEditable(false);
    ComboBox5->resize(70, ComboBox2->height());

    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setText(QStringLiteral("?"));
    SpeedButton2->setAutoRaise(true);
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
    SpeedButton2->setGeometry(368, 428, 31, 30);
    SpeedButton2->setFont(arialPx(13, true));
    setTextColour(SpeedButton2, Qt::red);
    connect(SpeedButton2, &QToolButton::clicked, this, guarded([this] { SpeedButton2Click(); }));
}

// The entry line: the hidden fields through which the goods take adds an article.
void LineTableWindow::createEntryLine() {
    // The entry line lies over the top of the grid and is never shown.
    partNumberEdit = entryEdit(this, {8, 6, 65, 19}, ArticleEntry::kPartNumberPlaceholder);
    // The part number takes six characters at most; this field carries the design name ComboBox3
    // although it is a line edit.
    partNumberEdit->setMaxLength(6);
    // A plain text edit has no returnPressed and gets no event filter, so Enter in it does not add
    // the article.
    descriptionEdit = new QPlainTextEdit(ArticleEntry::kDescriptionPlaceholder, this);
    descriptionEdit->setGeometry(80, 6, 537, 43);
    descriptionEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    descriptionEdit->setFrameShape(QFrame::NoFrame);
    entryLook(descriptionEdit);
    descriptionEdit->hide();
    Edit4 = entryEdit(this, {624, 6, 49, 19}, ArticleEntry::kMeasurePlaceholder);
    Edit3 = entryEdit(this, {680, 6, 49, 19}, ArticleEntry::kQuantityPlaceholder);
    Edit1 = entryEdit(this, {736, 6, 73, 19}, ArticleEntry::kUnitPricePlaceholder);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("Добави"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setGeometry(120, 28, 689, 22);
    SpeedButton1->hide();
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
    // Enter in any of the four line edits adds the article, the same as the Добави button; all
    // four are filtered for mouse presses and keys.
    for (QLineEdit* edit : {partNumberEdit, Edit4, Edit3, Edit1}) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::returnPressed, this, guarded([this] { SpeedButton1Click(); }));
    }
    // Only quantity and unit price get text rules, which can rewrite the text and set each field's
    // length limit.
    connect(Edit3, &QLineEdit::textChanged, this,
            guarded([this] { entryTextChanged(Edit3, EntryRules::Field::Quantity); }));
    connect(Edit1, &QLineEdit::textChanged, this,
            guarded([this] { entryTextChanged(Edit1, EntryRules::Field::UnitPrice); }));
}

// The design's names, by which the controls are found from outside the screen.
void LineTableWindow::nameControls() {
    // clang-format off
    const std::pair<QObject*, const char*> names[] = {
        {SpeedButton4, "SpeedButton4"}, {SpeedButton2, "SpeedButton2"},
        {SpeedButton1, "SpeedButton1"}, {Panel1, "Panel1"}, {Label2, "Label2"},
        {Label3, "Label3"}, {Label4, "Label4"}, {Label5, "Label5"}, {Label6, "Label6"},
        {Label7, "Label7"}, {Label15, "Label15"}, {Label16, "Label16"}, {Label17, "Label17"}, {Label18, "Label18"},
        {ComboBox1, "ComboBox1"}, {ComboBox2, "ComboBox2"}, {partNumberEdit, "ComboBox3"},
        {ComboBox4, "ComboBox4"}, {ComboBox5, "ComboBox5"}, {Edit1, "Edit1"}, {Edit3, "Edit3"},
        {Edit4, "Edit4"}, {descriptionEdit, "Stock"}, {PopupMenu1, "PopupMenu1"}, {N1, "N1"},
        {Clear1, "Clear1"}};
    // clang-format on
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));
}

// Order matters. The settings come first, then the lists are filled under signal blockers, then
// the table's currency and captions are set, then the VAT question is asked. The list signals are
// connected last, so none of this start-up filling reaches listChanged or homeCurrencyChosen.
void LineTableWindow::startUp(const QDate& today) {
    try {
        settings_ = DocumentSettings::load(startDirectory_, today);
    } catch (const AppError& e) {
        // An unreadable file must not stop the start: the defaults serve, and the file is
        // replaced when the run ends.
        settings_ = DocumentSettings::forNewStart(today);
        Dialogs::current().message(
            e.message() + QStringLiteral("\nПрограмата започва с настройките по подразбиране."));
    }
    // Read before the lists are filled; AskVatRate gets it as the proposed rate, and its answer
    // replaces the line.
    const QString pendingRate = settings_.line(DocumentSettings::VatRate);
    {
        // Setting the lists from the file is not a change the page hears of.
        const QSignalBlocker b2(ComboBox2), b1(ComboBox1), b4(ComboBox4);
        ComboBox2->setEditText(settings_.line(DocumentSettings::DocumentType));
        ComboBox1->setEditText(settings_.line(DocumentSettings::NoteType));
        ComboBox4->setEditText(settings_.line(DocumentSettings::Ground));
        const HomeCurrency& home = HomeCurrency::fromCode(settings_.homeCurrencyCode());
        ComboBox5->setCurrentText(home.code);
        table_.setHomeCurrency(home);
    }
    BuildCaptionRows(table_, table_.currencyCode);

    settings_.setLine(DocumentSettings::VatRate,
                      AskVatRate(table_, pendingRate, Dialogs::current()));

    connect(ComboBox2, &QComboBox::editTextChanged, this,
            [this](const QString& t) { listChanged(DocumentSettings::DocumentType, t); });
    connect(ComboBox1, &QComboBox::editTextChanged, this,
            [this](const QString& t) { listChanged(DocumentSettings::NoteType, t); });
    connect(ComboBox4, &QComboBox::editTextChanged, this,
            [this](const QString& t) { listChanged(DocumentSettings::Ground, t); });
    // Unlike the three text lists, the currency handler is guarded, and it reacts to a chosen item
    // rather than to typed text.
    connect(ComboBox5, &QComboBox::currentTextChanged, this,
            guarded([this](const QString& code) { homeCurrencyChosen(code); }));
    showTable();
}

// The settings line is written before the signal goes out, so a receiver that reads the settings
// sees the new text; other lines are stored without a signal.
void LineTableWindow::listChanged(DocumentSettings::Line line, const QString& text) {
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

// Runs at start and on every table change, copying the totals into the panel and applying
// editability and row heights again.
void LineTableWindow::showTable() {
    const LineTable::Totals& t = table_.totals;
    Label7->setText(t.netLeva);
    Label3->setText(t.vatLeva);
    Label5->setText(t.grandLeva);
    Label2->setText(table_.vatCaptionBg);

    // The value labels grow to the right with their text, and the panel with them.
    int right = 144;
    int bottom = 62;
    // The size is worked out again from the smallest size each time, so the panel also shrinks
    // back. Example: Label7 at x = 137 grows to 40 pixels wide, its right edge is 176, and the
    // panel becomes 177 wide.
    for (QLabel* l : {Label2, Label3, Label4, Label5, Label6, Label7}) {
        l->adjustSize();
        right = std::max(right, l->geometry().right() + 1);
        bottom = std::max(bottom, l->geometry().bottom() + 1);
    }
    Panel1->resize(right, bottom);

    StringGrid1->setEnabled(table_.editable);
    for (int r = 0; r < table_.rows(); ++r)
        StringGrid1->setRowHeight(r, kRowHeight);
}

// Reads the five entry fields as they stand, including the starting text of any field the user has
// not clicked.
ArticleEntry LineTableWindow::entry() const {
    ArticleEntry e;
    e.partNumber = partNumberEdit->text();
    e.description = descriptionEdit->toPlainText();
    e.measure = Edit4->text();
    e.quantity = Edit3->text();
    e.unitPrice = Edit1->text();
    return e;
}

// setText on the quantity and price fields fires textChanged, so their rules run again on what is
// written back.
void LineTableWindow::setEntry(const ArticleEntry& e) {
    partNumberEdit->setText(e.partNumber);
    descriptionEdit->setPlainText(e.description);
    Edit4->setText(e.measure);
    Edit3->setText(e.quantity);
    Edit1->setText(e.unitPrice);
}

// On an editable list currentText is the typed text, which need not be one of the items.
QString LineTableWindow::documentType() const {
    return ComboBox2->currentText();
}

QString LineTableWindow::noteType() const {
    return ComboBox1->currentText();
}

// Taken from the table, not from the list, so it reports the last currency the table accepted.
QString LineTableWindow::homeCurrency() const {
    return table_.homeCurrency.code;
}

// If the table refuses the code, the list is put back under a signal blocker so the reset does not
// run this handler again, and neither the settings nor any signal change. On success the settings
// are written before homeCurrencyChanged goes out.
void LineTableWindow::homeCurrencyChosen(const QString& code) {
    try {
        table_.setHomeCurrency(HomeCurrency::fromCode(code));
    } catch (const AppError& e) {
        // Amounts in the table are never converted: the old choice stays.
        const QSignalBlocker quiet(ComboBox5);
        ComboBox5->setCurrentText(table_.homeCurrency.code);
        Dialogs::current().message(e.message());
        return;
    }
    settings_.setHomeCurrencyCode(code);
    emit homeCurrencyChanged(code);
}

QString LineTableWindow::ground() const {
    return ComboBox4->currentText();
}

// AddArticle works on the gathered copy, and the copy goes back into the fields before any message
// is shown, each message in its own dialog.
void LineTableWindow::SpeedButton1Click() {
    ArticleEntry e = entry();
    const QStringList messages = AddArticle(table_, e);
    setEntry(e);
    for (const QString& m : messages)
        Dialogs::current().message(m);
}

void LineTableWindow::SpeedButton2Click() {
    Dialogs::current().message(DocumentChoices::groundsMessage());
}

// The same menu the grid's right-click shows, here placed at the mouse.
void LineTableWindow::SpeedButton4Click() {
    PopupMenu1->popup(QCursor::pos());
}

void LineTableWindow::N1Click() {
    AddEmptyRow(table_);
}

void LineTableWindow::Clear1Click() {
    ClearAll(table_);
}

// applyingRule_ stops the setText below from running the rule a second time through textChanged.
// The limit from the rules is kept per field and read by eventFilter, where a limit of 0 or less
// means no length check.
void LineTableWindow::entryTextChanged(QLineEdit* edit, EntryRules::Field field) {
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
        Dialogs::current().message(after.message);
}

// A mouse press on any entry field empties it and is let through, so the cursor still lands; keys
// are checked only in quantity and unit price.
bool LineTableWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        edit->clear();
        return false;
    }
    if (event->type() != QEvent::KeyPress || (edit != Edit3 && edit != Edit1))
        return false;

    const auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    // Keys that give no single character pass on, as do Return and Enter, so that returnPressed
    // still adds the article.
    if (typed.size() != 1 || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return false;  // navigation and editing keys, Enter
    const EntryRules::Field field =
        edit == Edit3 ? EntryRules::Field::Quantity : EntryRules::Field::UnitPrice;
    // A character the rules refuse is swallowed here and never reaches the field.
    if (!EntryRules::accepts(field, edit->text(), typed[0]))
        return true;
    const int limit = field == EntryRules::Field::Quantity ? quantityLimit_ : unitPriceLimit_;
    // Backspace always passes. Another character is blocked when the field is at its limit with
    // nothing selected, because typing over a selection replaces it and does not lengthen the
    // text. Example: with limit 6 and text "123456", "7" is blocked, but with "34" selected it
    // goes through.
    const bool adds = typed[0] != QChar(u'\b');
    return adds && limit > 0 && edit->text().size() >= limit && !edit->hasSelectedText();
}
