/*
 * Builds the properties panel: a stacked page for nothing selected, one for objects and one for a
 * band, chosen by refresh() from the document's selection and current band. User edits in any
 * field become a call to editObjects() or editBand(). Each of these wraps one change() to the
 * document, so every edit is one undo step over all selected objects or over the current band.
 * refresh() runs on every templateChanged and selectionChanged. It loads the fields with m_loading
 * set and signals blocked, so loading never writes back. Text can also be entered from outside
 * through insertIntoText() and focusText().
 */
#include "ui/printing/DesignerProperties.h"

#include "core/base/Prompts.h"
#include "core/base/Text.h"
#include "ui/printing/DesignerDocument.h"
#include "ui/printing/DesignerTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zarbin::designer {

namespace T = printing::designer_texts;
using printing::ObjectKind;

namespace {

// Spin box for positions and sizes from 0 to max in half steps. Keyboard tracking is off, so a
// typed number becomes one step when it is committed, not one step per digit.
QDoubleSpinBox* mmBox(QWidget* parent, double max = 1000) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0, max);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setKeyboardTracking(false);
    return box;
}

QComboBox* listBox(QWidget* parent, std::initializer_list<const char*> items) {
    auto* box = new QComboBox(parent);
    for (const char* item : items)
        box->addItem(u(item));
    return box;
}

// An invalid colour clears the style sheet, so the button falls back to its normal look.
void setSwatch(QPushButton* button, const QColor& colour) {
    button->setStyleSheet(colour.isValid() ? QString("QPushButton{background:%1;}").arg(colour.name())
                                           : QString());
}

} // namespace

DesignerProperties::DesignerProperties(DesignerDocument& doc, Prompts& prompts, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_prompts(prompts) {
    setObjectName("designProperties");
    m_heading = new QLabel(this);
    m_heading->setStyleSheet("font-weight:bold; padding:4px 2px;");
    m_pages = new QStackedWidget(this);
    auto* nothing = new QLabel(u(T::NothingSelected), this);
    nothing->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    nothing->setWordWrap(true);
    nothing->setStyleSheet("color:#666; padding:12px;");
    // The order of addWidget fixes the page indices that refresh(), showObject and showBand use: 0
    // for nothing, 1 for an object, 2 for a band.
    m_pages->addWidget(nothing);
    m_pages->addWidget(buildObjectPage());
    m_pages->addWidget(buildBandPage());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_heading);
    layout->addWidget(m_pages, 1);
    // Both signals reload the panel, so an undo or a new selection shows the current values.
    connect(&m_doc, &DesignerDocument::templateChanged, this, &DesignerProperties::refresh);
    connect(&m_doc, &DesignerDocument::selectionChanged, this, &DesignerProperties::refresh);
    refresh();
}

// Name and geometry rows come first for every kind of object, then the m_textOnly block, then line
// width and fill. Each handler writes its value to every selected object.
QWidget* DesignerProperties::buildObjectPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_name = new QLineEdit(page);
    m_name->setObjectName("edName");
    form->addRow(u(T::PropName), m_name);
    // textEdited fires only when the user types, not on setText in showObject. The MergeName id
    // makes a whole name typed in a row into one undo step.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& s) {
        editObjects([&](ReportObject& o) { o.name = s.trimmed(); }, MergeName);
    });

    // Rows that apply only to text objects live in m_textOnly, which showObject hides for other
    // kinds.
    m_textOnly = new QWidget(page);
    auto* textForm = new QFormLayout(m_textOnly);
    textForm->setContentsMargins(0, 0, 0, 0);
    textForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_text = new QPlainTextEdit(m_textOnly);
    m_text->setObjectName("edText");
    m_text->setToolTip(u(T::PropTextHint));
    m_text->setPlaceholderText(u(T::PropTextHint));
    m_text->setFixedHeight(90);
    // Ctrl+Z in the text undoes through the designer's stack, like every other change.
    m_text->setUndoRedoEnabled(false);
    // eventFilter below keeps the undo and redo keys away from this edit.
    m_text->installEventFilter(this);
    textForm->addRow(u(T::PropText), m_text);
    // textChanged also fires on setPlainText and on cursor inserts, hence the m_loading check.
    // MergeText merges a run of typing into one step.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loading) return;
        const QString s = m_text->toPlainText();
        editObjects([&](ReportObject& o) { o.text = s; }, MergeText);
    });

    auto geometry = [&](QDoubleSpinBox*& box, const char* label, double ReportObject::*field) {
        box = mmBox(page);
        // Width and height may go down to -1000, while x and y start at 0.
        box->setRange(field == &ReportObject::w || field == &ReportObject::h ? -1000 : 0, 1000);
        form->addRow(u(label), box);
        connect(box, &QDoubleSpinBox::valueChanged, this,
                [this, field](double v) { editObjects([&](ReportObject& o) { o.*field = v; }); });
    };
    geometry(m_x, T::PropX, &ReportObject::x);
    geometry(m_y, T::PropY, &ReportObject::y);
    geometry(m_w, T::PropW, &ReportObject::w);
    geometry(m_h, T::PropH, &ReportObject::h);
    form->addRow(m_textOnly);

    m_font = new QFontComboBox(m_textOnly);
    m_font->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_font->setMinimumContentsLength(10);
    textForm->addRow(u(T::PropFont), m_font);
    // currentFontChanged also fires from setCurrentFont during loading, which the m_loading check
    // filters out.
    connect(m_font, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        if (!m_loading) editObjects([&](ReportObject& o) { o.fontFamily = f.family(); });
    });
    m_size = new QDoubleSpinBox(m_textOnly);
    m_size->setRange(4, 72);
    m_size->setDecimals(1);
    m_size->setKeyboardTracking(false);
    textForm->addRow(u(T::PropSize), m_size);
    connect(m_size, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { editObjects([&](ReportObject& o) { o.fontSize = v; }); });
    auto* styles = new QVBoxLayout;
    // Checkbox helper bound through a member pointer. The into parameter lets it place a box in a
    // nested layout or straight in the text form, as for hideZero.
    auto flag = [&](QCheckBox*& box, const char* label, bool ReportObject::*field, QLayout* into) {
        box = new QCheckBox(u(label), m_textOnly);
        into->addWidget(box);
        connect(box, &QCheckBox::toggled, this,
                [this, field](bool on) { editObjects([&](ReportObject& o) { o.*field = on; }); });
    };
    flag(m_bold, T::PropBold, &ReportObject::bold, styles);
    flag(m_italic, T::PropItalic, &ReportObject::italic, styles);
    flag(m_underline, T::PropUnderline, &ReportObject::underline, styles);
    textForm->addRow(styles);
    // activated reports only user picks, and the index is cast straight to HAlign, so HAligns must
    // follow the enum's order; the same holds for VAligns below.
    m_align = listBox(m_textOnly, {T::HAligns[0], T::HAligns[1], T::HAligns[2], T::HAligns[3]});
    textForm->addRow(u(T::PropAlign), m_align);
    connect(m_align, &QComboBox::activated, this,
            [this](int i) { editObjects([&](ReportObject& o) { o.align = printing::HAlign(i); }); });
    m_valign = listBox(m_textOnly, {T::VAligns[0], T::VAligns[1], T::VAligns[2]});
    textForm->addRow(u(T::PropVAlign), m_valign);
    connect(m_valign, &QComboBox::activated, this,
            [this](int i) { editObjects([&](ReportObject& o) { o.valign = printing::VAlign(i); }); });
    auto* wraps = new QVBoxLayout;
    flag(m_wrap, T::PropWrap, &ReportObject::wordWrap, wraps);
    flag(m_stretch, T::PropStretch, &ReportObject::stretch, wraps);
    textForm->addRow(wraps);

    auto* frames = new QGridLayout;
    const char* sides[] = {T::FrameLeft, T::FrameTop, T::FrameRight, T::FrameBottom};
    const int bits[] = {printing::FrameLeft, printing::FrameTop, printing::FrameRight, printing::FrameBottom};
    for (int i = 0; i < 4; ++i) {
        m_frames[i] = new QCheckBox(u(sides[i]), m_textOnly);
        // i/2 gives the row and i%2 the column: left and top go on row 0, right and bottom on row
        // 1.
        frames->addWidget(m_frames[i], i / 2, i % 2);
        const int bit = bits[i];
        connect(m_frames[i], &QCheckBox::toggled, this, [this, bit](bool on) {
            // Sets or clears only this side's bit in each selected object. With frame =
            // FrameLeft|FrameTop, unticking top leaves FrameLeft.
            editObjects([&](ReportObject& o) { o.frame = on ? (o.frame | bit) : (o.frame & ~bit); });
        });
    }
    textForm->addRow(u(T::PropFrame), frames);
    m_lineWidth = new QDoubleSpinBox(page);
    // Line width runs from 0.05 to 5 in steps of 0.1, with two decimals.
    m_lineWidth->setRange(0.05, 5);
    m_lineWidth->setDecimals(2);
    m_lineWidth->setSingleStep(0.1);
    m_lineWidth->setKeyboardTracking(false);
    form->addRow(u(T::PropLineWidth), m_lineWidth);
    connect(m_lineWidth, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { editObjects([&](ReportObject& o) { o.lineWidth = v; }); });
    auto* fill = new QHBoxLayout;
    m_fill = new QPushButton(u(T::ChooseColour), page);
    m_noFill = new QPushButton(u(T::NoFill), page);
    fill->addWidget(m_fill, 1);
    fill->addWidget(m_noFill);
    form->addRow(u(T::PropFill), fill);
    connect(m_fill, &QPushButton::clicked, this, [this] { chooseColour(true); });
    // A default QColor is invalid, which setSwatch shows as the plain button.
    connect(m_noFill, &QPushButton::clicked, this,
            [this] { editObjects([](ReportObject& o) { o.fill = QColor(); }); });
    m_color = new QPushButton(u(T::ChooseColour), m_textOnly);
    textForm->addRow(u(T::PropColor), m_color);
    connect(m_color, &QPushButton::clicked, this, [this] { chooseColour(false); });
    m_format = new QComboBox(m_textOnly);
    m_format->setEditable(true);
    m_format->addItem(u(T::FormatNone));
    for (const char* f : T::Formats)
        m_format->addItem(u(f));
    textForm->addRow(u(T::PropFormat), m_format);
    // Shared by a pick from the list and by finished typing. The none label maps back to an empty
    // format, so that label is never stored.
    auto applyFormat = [this] {
        if (m_loading) return;
        QString f = m_format->currentText().trimmed();
        if (f == u(T::FormatNone)) f.clear();
        editObjects([&](ReportObject& o) { o.format = f; });
    };
    connect(m_format, &QComboBox::activated, this, applyFormat);
    // editingFinished catches formats typed into the line edit, which do not trigger activated.
    connect(m_format->lineEdit(), &QLineEdit::editingFinished, this, applyFormat);
    flag(m_hideZero, T::PropHideZero, &ReportObject::hideZero, textForm);
    return page;
}

// Each field on this page edits only the current band, through editBand.
QWidget* DesignerProperties::buildBandPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_bandType = new QComboBox(page);
    for (const char* name : T::BandTypeNames)
        m_bandType->addItem(u(name));
    form->addRow(u(T::PropBandType), m_bandType);
    // The index is cast straight to BandType, so BandTypeNames must follow the enum's order.
    connect(m_bandType, &QComboBox::activated, this,
            [this](int i) { editBand([&](Band& b) { b.type = printing::BandType(i); }); });
    m_bandName = new QLineEdit(page);
    form->addRow(u(T::PropName), m_bandName);
    connect(m_bandName, &QLineEdit::textEdited, this,
            [this](const QString& s) { editBand([&](Band& b) { b.name = s.trimmed(); }, MergeBandText); });
    m_bandHeight = mmBox(page);
    form->addRow(u(T::PropBandHeight), m_bandHeight);
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { editBand([&](Band& b) { b.height = v; }); });
    m_dataSource = new QComboBox(page);
    m_dataSource->setEditable(true);
    form->addRow(u(T::PropDataSource), m_dataSource);
    // Applied on a list pick or when typing ends. The text is trimmed, so a blank entry stores an
    // empty source.
    auto applySource = [this] {
        if (!m_loading) {
            const QString s = m_dataSource->currentText().trimmed();
            editBand([&](Band& b) { b.dataSource = s; });
        }
    };
    connect(m_dataSource, &QComboBox::activated, this, applySource);
    connect(m_dataSource->lineEdit(), &QLineEdit::editingFinished, this, applySource);
    auto expression = [&](QLineEdit*& edit, const char* label, QString Band::*field) {
        edit = new QLineEdit(page);
        form->addRow(u(label), edit);
        // editingFinished commits once per edit, so a typed condition or filter adds one step, not
        // one per key. Focus loss with the text unchanged pushes nothing.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, field] {
            const QString s = edit->text().trimmed();
            editBand([&](Band& b) { b.*field = s; });
        });
    };
    expression(m_condition, T::PropCondition, &Band::condition);
    expression(m_filter, T::PropFilter, &Band::filter);
    auto flag = [&](QCheckBox*& box, const char* label, bool Band::*field) {
        box = new QCheckBox(u(label), page);
        form->addRow(box);
        connect(box, &QCheckBox::toggled, this,
                [this, field](bool on) { editBand([&](Band& b) { b.*field = on; }); });
    };
    flag(m_grow, T::PropGrow, &Band::stretch);
    flag(m_split, T::PropSplit, &Band::allowSplit);
    flag(m_newPage, T::PropNewPage, &Band::startNewPage);
    flag(m_keep, T::PropKeepTogether, &Band::keepTogether);
    flag(m_reprint, T::PropReprint, &Band::reprintOnNewPage);
    flag(m_first, T::PropFirstPage, &Band::printOnFirstPage);
    flag(m_last, T::PropLastPage, &Band::printOnLastPage);
    return page;
}

bool DesignerProperties::eventFilter(QObject* watched, QEvent* event) {
    // ShortcutOverride lets a focused widget claim a key before the window's shortcuts. Swallowing
    // it here for the undo and redo keys keeps the text edit from claiming them.
    if (watched == m_text && event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Y is checked on its own because it is not the Redo binding on every platform.
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_Y))
            return true; // left to the window's shortcuts
    }
    return QWidget::eventFilter(watched, event);
}

void DesignerProperties::setDataSources(const QStringList& names) {
    // Blocked so that refilling the list emits nothing to the panel's handlers. The leading empty
    // item lets a band go back to no source.
    const QSignalBlocker block(m_dataSource);
    m_dataSource->clear();
    m_dataSource->addItem(QString());
    m_dataSource->addItems(names);
}

void DesignerProperties::refresh() {
    // m_loading makes editObjects, editBand and the text, font and format handlers ignore whatever
    // loading the fields emits.
    m_loading = true;
    const Template& t = m_doc.tpl();
    const Selection& sel = m_doc.selection();
    if (!sel.empty()) {
        // With several objects selected, the fields show the first one's values, and an edit then
        // applies to all of them.
        if (const ReportObject* o = designer::objectAt(t, sel.front())) showObject(*o, int(sel.size()));
    } else if (m_doc.currentBand() >= 0 && m_doc.currentBand() < int(t.bands.size())) {
        showBand(t.bands[m_doc.currentBand()]);
    } else {
        m_heading->clear();
        m_pages->setCurrentIndex(0);
    }
    m_loading = false;
}

void DesignerProperties::showObject(const ReportObject& o, int count) {
    // For several objects the heading is the SeveralSelected text with the count. For one object
    // it is the kind's label, followed by ": " and the name when there is one.
    m_heading->setText(count > 1
                           ? u(T::SeveralSelected).arg(count)
                           : u(T::ObjectKinds[int(o.kind)]) + (o.name.isEmpty() ? QString() : ": " + o.name));
    m_pages->setCurrentIndex(1);
    const QList<QWidget*> boxes{m_name,      m_x,         m_y,        m_w,         m_h,         m_font,
                                m_size,      m_bold,      m_italic,   m_underline, m_wrap,      m_stretch,
                                m_hideZero,  m_align,     m_valign,   m_format,    m_lineWidth, m_frames[0],
                                m_frames[1], m_frames[2], m_frames[3]};
    // Every listed field stays blocked until return, when the blockers in the vector are
    // destroyed.
    std::vector<std::unique_ptr<QSignalBlocker>> blocks;
    for (QWidget* w : boxes)
        blocks.push_back(std::make_unique<QSignalBlocker>(w));
    // Only rewritten when different, so the cursor of someone typing the name does not move.
    if (m_name->text() != o.name) m_name->setText(o.name);
    m_textOnly->setVisible(o.kind == ObjectKind::Text);
    // Rewriting the text would move the cursor of the user typing it.
    if (m_text->toPlainText() != o.text) {
        const QSignalBlocker block(m_text);
        m_text->setPlainText(o.text);
    }
    m_x->setValue(o.x);
    m_y->setValue(o.y);
    m_w->setValue(o.w);
    m_h->setValue(o.h);
    m_font->setCurrentFont(QFont(o.fontFamily));
    m_size->setValue(o.fontSize);
    m_bold->setChecked(o.bold);
    m_italic->setChecked(o.italic);
    m_underline->setChecked(o.underline);
    m_wrap->setChecked(o.wordWrap);
    m_stretch->setChecked(o.stretch);
    m_hideZero->setChecked(o.hideZero);
    m_align->setCurrentIndex(int(o.align));
    m_valign->setCurrentIndex(int(o.valign));
    // An empty format shows as the none label, the reverse of applyFormat.
    m_format->setCurrentText(o.format.isEmpty() ? u(T::FormatNone) : o.format);
    m_lineWidth->setValue(o.lineWidth);
    const int bits[] = {printing::FrameLeft, printing::FrameTop, printing::FrameRight, printing::FrameBottom};
    for (int i = 0; i < 4; ++i)
        m_frames[i]->setChecked(o.frame & bits[i]);
    // The swatch buttons are not in the blocked list; setSwatch changes only their style sheet.
    setSwatch(m_fill, o.fill);
    setSwatch(m_color, o.color);
}

// Loads a band's fields with all of them blocked, as showObject does for objects.
void DesignerProperties::showBand(const Band& b) {
    m_heading->setText(u(T::BandTypeNames[int(b.type)]) + (b.name.isEmpty() ? QString() : ": " + b.name));
    m_pages->setCurrentIndex(2);
    const QList<QWidget*> boxes{m_bandType, m_bandName, m_bandHeight, m_dataSource, m_condition,
                                m_filter,   m_grow,     m_split,      m_newPage,    m_keep,
                                m_reprint,  m_first,    m_last};
    std::vector<std::unique_ptr<QSignalBlocker>> blocks;
    for (QWidget* w : boxes)
        blocks.push_back(std::make_unique<QSignalBlocker>(w));
    m_bandType->setCurrentIndex(int(b.type));
    if (m_bandName->text() != b.name) m_bandName->setText(b.name);
    m_bandHeight->setValue(b.height);
    // The source may be typed text that is not in the list; setCurrentText on the editable combo
    // shows it as it is.
    m_dataSource->setCurrentText(b.dataSource);
    m_condition->setText(b.condition);
    m_filter->setText(b.filter);
    m_grow->setChecked(b.stretch);
    m_split->setChecked(b.allowSplit);
    m_newPage->setChecked(b.startNewPage);
    m_keep->setChecked(b.keepTogether);
    m_reprint->setChecked(b.reprintOnNewPage);
    m_first->setChecked(b.printOnFirstPage);
    m_last->setChecked(b.printOnLastPage);
}

// Applies the edit to each selected ref that resolves in the template copy, all inside one
// change() step. Undo therefore restores every selected object at once. Does nothing while
// loading.
void DesignerProperties::editObjects(const std::function<void(ReportObject&)>& edit, int mergeId) {
    if (m_loading) return;
    const Selection sel = m_doc.selection();
    m_doc.change(
        u(T::UndoProperty),
        [&](Template& t) {
            for (const ObjectRef& r : sel)
                if (ReportObject* o = designer::objectAt(t, r)) edit(*o);
        },
        mergeId);
}

void DesignerProperties::editBand(const std::function<void(Band&)>& edit, int mergeId) {
    const int band = m_doc.currentBand();
    // No band chosen (-1), or a reload in progress, means no edit.
    if (m_loading || band < 0) return;
    // For band 2 the name id is MergeBandText*1000+2 and for band 3 it is MergeBandText*1000+3. A
    // mergeId of -1 stays -1, which means no merging.
    m_doc.change(
        u(T::UndoProperty),
        [&](Template& t) {
            // The index is checked again against the copy the edit works on.
            if (band < int(t.bands.size())) edit(t.bands[band]);
        },
        // Typing into one band's name merges; into another band's it is a step of its own.
        mergeId < 0 ? -1 : mergeId * 1000 + band);
}

// Opens the colour prompt on the first selected object's current fill or text colour. A cancelled
// or invalid choice changes nothing; otherwise every selected object gets the colour in one step.
void DesignerProperties::chooseColour(bool fill) {
    const Selection& sel = m_doc.selection();
    const ReportObject* o = sel.empty() ? nullptr : designer::objectAt(m_doc.tpl(), sel.front());
    if (!o) return;
    const std::optional<QColor> colour = m_prompts.chooseColour(fill ? o->fill : o->color);
    if (!colour || !colour->isValid()) return;
    editObjects([&](ReportObject& obj) { (fill ? obj.fill : obj.color) = *colour; });
}

// Works only with exactly one text object selected. The insertion goes in at the text edit's
// cursor, and the resulting textChanged stores it through editObjects as a MergeText step. Returns
// false otherwise, so the caller can tell that nothing was inserted.
bool DesignerProperties::insertIntoText(const QString& insertion) {
    const Selection& sel = m_doc.selection();
    const ReportObject* o = sel.size() == 1 ? designer::objectAt(m_doc.tpl(), sel.front()) : nullptr;
    if (!o || o->kind != ObjectKind::Text) return false;
    m_text->textCursor().insertText(insertion);
    return true;
}

void DesignerProperties::focusText() {
    m_text->setFocus();
}

} // namespace zarbin::designer
