/*
 * Implements the text area control on a TextAreaWidget, which is derived from QTextEdit. State
 * mirrors every setting so getters answer without a widget, and each setter stores the value and
 * then pushes it to the widget if one exists. The widget is made in the constructor and only gets
 * a parent in CreateImpl, so text and settings given earlier are kept. At the boundary, text uses
 * carriage returns for paragraph breaks and positions count code points, while the document uses
 * its own separators and UTF-16 units; the helpers below convert both ways. The textChanged
 * handler trims the text to LimitText and then dispatches OnTextChange.
 */
#include "platform/TextArea.h"

#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "platform/Application.h"
#include "platform/Graphics.h"
#include "platform/Printing.h"
#include "platform/Window.h"
#include "platform/qt/GraphicsImpl.h"
#include "platform/qt/PrintingImpl.h"
#include "platform/qt/RectControlImpl.h"
#include "platform/qt/TextAreaWidget.h"

namespace fw {

// Widget is a QPointer, so it reads null once Qt deletes the widget, and every method checks it
// before use.
struct TextArea::State {
    QPointer<TextAreaWidget> Widget;
    bool Styled = true;
    bool Multiline = true;
    bool ScrollbarVertical = true;
    bool ScrollbarHorizontal = false;
    bool AcceptTabs = false;
    bool HideSelection = true;
    bool Border = true;
    bool ReadOnly = false;
    // Zero means no limit; it counts characters, not UTF-16 units.
    int32_t LimitText = 0;
    // 2 centres, 3 aligns right, and any other value aligns left (see SetAlignment).
    int32_t Alignment = 0;
    Color TextColor = RGB(0, 0, 0);
    Color BackColor = RGB(255, 255, 255);
    // Set while the handler removes text past the limit, so the nested textChanged that the
    // removal emits returns at once.
    bool Trimming = false;
    // Kept so the destructor can cut the handler, which captures this.
    QMetaObject::Connection Changed;
};

namespace {

// Text crosses the boundary with carriage returns as paragraph breaks; the
// document keeps its own separators.
QString ToDocumentText(const std::string& text)
{
    // CRLF is replaced first so it becomes one break and not two: "a\r\nb\rc" becomes "a\nb\nc".
    QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar('\r'), QChar('\n'));
    return s;
}

std::string FromDocumentText(QString s)
{
    // selectedText reports paragraph breaks as U+2029, so SelText also gets "\r"; "a\nb" becomes
    // "a\rb", and a CRLF given to SetText comes back as a single "\r".
    s.replace(QChar('\n'), QChar('\r'));
    s.replace(QChar(QChar::ParagraphSeparator), QChar('\r'));
    s.replace(QChar(QChar::LineSeparator), QChar('\r'));
    const QByteArray bytes = s.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// Positions are counted in characters (code points) by the program and in
// UTF-16 units by the document.
int32_t ToCharacters(const QString& text, int units)
{
    // Counts each unit below the given position, except a low surrogate that follows a high one.
    // For "a😀b" (4 units), position 3 gives 2 and position 4 gives 3; positions past the end stop
    // at the text's size, and a lone surrogate counts as one character.
    int32_t characters = 0;
    for (int i = 0; i < units && i < text.size(); ++i) {
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++characters;
    }
    return characters;
}

int ToUnits(const QString& text, int32_t characters)
{
    int units = 0;
    int32_t seen = 0;
    // The inverse: each step takes a surrogate pair or one unit. For "a😀b", 2 characters give 3
    // units; a count past the end gives the text's size, and zero or a negative count gives 0.
    while (units < text.size() && seen < characters) {
        if (text[units].isHighSurrogate() && units + 1 < text.size() && text[units + 1].isLowSurrogate())
            units += 2;
        else
            units += 1;
        ++seen;
    }
    return units;
}

QColor ToQColor(Color c)
{
    return QColor(c.Red, c.Green, c.Blue);
}

} // namespace

TextArea::TextArea()
    : m_state(std::make_unique<State>())
{
    RegisterFrameworkClasses();
    auto* widget = new TextAreaWidget;
    m_state->Widget = widget;
    // The widget is the connection's context, so the handler is dropped when the widget is
    // deleted.
    m_state->Changed = QObject::connect(widget, &QTextEdit::textChanged, widget, [this] {
        // Trimming to the limit changes the text again; that change is part
        // of the one the player made.
        if (m_state->Trimming)
            return;
        // Example: with a limit of 5, "abcdefg" has 7 characters; the cursor goes to unit 5 and
        // the rest is removed, leaving "abcde", and OnTextChange runs once for the whole edit.
        if (m_state->LimitText > 0) {
            const QString text = m_state->Widget->toPlainText();
            if (ToCharacters(text, int(text.size())) > m_state->LimitText) {
                m_state->Trimming = true;
                QTextCursor cursor(m_state->Widget->document());
                cursor.setPosition(ToUnits(text, m_state->LimitText));
                cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                m_state->Trimming = false;
            }
        }
        if (OnTextChange) {
            // The control stays alive while its handler runs.
            auto keep = weak_from_this().lock();
            DispatchEvent(*this, "TextChange", [this] { OnTextChange(*this); });
        }
    });
    // These calls push the defaults into the widget. SetMultiline also reapplies the horizontal
    // scroll bar and wrapping, because wrapping depends on both settings.
    SetBorder(true);
    SetStyled(true);
    SetMultiline(true);
    SetScrollbarVertical(true);
    SetScrollbarHorizontal(false);
    SetAcceptTabs(false);
    SetHideSelection(true);
}

TextArea::~TextArea()
{
    // A widget that joined a window goes with the control's Qt side, later,
    // since the control may be let go inside one of the widget's events; one
    // that never joined is ours.
    QObject::disconnect(m_state->Changed);
    // Disconnecting first means the handler cannot reach this destroyed control while a parented
    // widget lives on.
    if (m_state->Widget && !m_state->Widget->parent())
        delete m_state->Widget.data();
}

TextAreaWidget* TextArea::Widget() const
{
    return m_state->Widget.data();
}

std::unique_ptr<RectControlImpl> TextArea::CreateImpl()
{
    // The widget exists from the start so text and settings given before the
    // control joined its window are kept; it joins the content area now.
    QWidget* content = ContentOf(*this);
    TextAreaWidget* widget = m_state->Widget.data();
    // Null when there is no content area yet or the widget is already gone.
    if (!content || !widget)
        return nullptr;
    widget->setParent(content);
    return std::make_unique<RectControlImpl>(widget);
}

std::string TextArea::Text() const
{
    if (!m_state->Widget)
        return "";
    return FromDocumentText(m_state->Widget->toPlainText());
}

void TextArea::SetText(const std::string& text)
{
    if (!m_state->Widget)
        return;
    // setPlainText emits textChanged, so the limit and OnTextChange apply here too. The new
    // paragraphs do not carry the stored alignment, so it is applied again.
    m_state->Widget->setPlainText(ToDocumentText(text));
    SetAlignment(m_state->Alignment);
}

int32_t TextArea::SelStart() const
{
    if (!m_state->Widget)
        return 0;
    const QTextCursor cursor = m_state->Widget->textCursor();
    // The cursor's unit positions are converted to characters against the current plain text.
    return ToCharacters(m_state->Widget->toPlainText(), cursor.selectionStart());
}

void TextArea::SetSelStart(int32_t value)
{
    if (!m_state->Widget)
        return;
    const QString text = m_state->Widget->toPlainText();
    QTextCursor cursor = m_state->Widget->textCursor();
    // A negative value is raised to 0; a value past the end lands at the end through ToUnits.
    cursor.setPosition(ToUnits(text, std::max(0, value)));
    m_state->Widget->setTextCursor(cursor);
}

int32_t TextArea::SelLength() const
{
    if (!m_state->Widget)
        return 0;
    const QTextCursor cursor = m_state->Widget->textCursor();
    const QString text = m_state->Widget->toPlainText();
    return ToCharacters(text, cursor.selectionEnd()) - ToCharacters(text, cursor.selectionStart());
}

void TextArea::SetSelLength(int32_t value)
{
    if (!m_state->Widget)
        return;
    const QString text = m_state->Widget->toPlainText();
    QTextCursor cursor = m_state->Widget->textCursor();
    const int32_t start = ToCharacters(text, cursor.selectionStart());
    // The anchor always goes back to the start, so a selection made from right to left is rebuilt
    // left to right. For "a😀bc", start 1 and length 2 select units 1 to 4, which is "😀b".
    cursor.setPosition(ToUnits(text, start));
    cursor.setPosition(ToUnits(text, start + std::max(0, value)), QTextCursor::KeepAnchor);
    m_state->Widget->setTextCursor(cursor);
}

std::string TextArea::SelText() const
{
    if (!m_state->Widget)
        return "";
    return FromDocumentText(m_state->Widget->textCursor().selectedText());
}

void TextArea::SelectAll()
{
    if (m_state->Widget)
        m_state->Widget->selectAll();
}

bool TextArea::ReadOnly() const { return m_state->ReadOnly; }
void TextArea::SetReadOnly(bool value)
{
    m_state->ReadOnly = value;
    if (m_state->Widget)
        m_state->Widget->setReadOnly(value);
}

bool TextArea::Styled() const { return m_state->Styled; }
void TextArea::SetStyled(bool value)
{
    m_state->Styled = value;
    // When not styled, the widget refuses rich text, so pasting keeps only plain text.
    if (m_state->Widget)
        m_state->Widget->setAcceptRichText(value);
}

bool TextArea::Multiline() const { return m_state->Multiline; }
void TextArea::SetMultiline(bool value)
{
    m_state->Multiline = value;
    // The widget reads SingleLine itself; wrapping is then recomputed from both settings.
    if (m_state->Widget)
        m_state->Widget->SingleLine = !value;
    SetScrollbarHorizontal(m_state->ScrollbarHorizontal);
}

bool TextArea::ScrollbarVertical() const { return m_state->ScrollbarVertical; }
void TextArea::SetScrollbarVertical(bool value)
{
    m_state->ScrollbarVertical = value;
    if (m_state->Widget)
        m_state->Widget->setVerticalScrollBarPolicy(value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

bool TextArea::ScrollbarHorizontal() const { return m_state->ScrollbarHorizontal; }
void TextArea::SetScrollbarHorizontal(bool value)
{
    m_state->ScrollbarHorizontal = value;
    if (!m_state->Widget)
        return;
    m_state->Widget->setHorizontalScrollBarPolicy(value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Without a horizontal scroll bar a multi-line text wraps at the frame, so
    // nothing lies out of reach.
    const bool wrap = m_state->Multiline && !value;
    // Only Multiline on with the horizontal bar off gives WidgetWidth; every other pair gives
    // NoWrap.
    m_state->Widget->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

bool TextArea::AcceptTabs() const { return m_state->AcceptTabs; }
void TextArea::SetAcceptTabs(bool value)
{
    m_state->AcceptTabs = value;
    // Accepting tabs means Tab inserts a tab, so Tab then must not move focus.
    if (m_state->Widget)
        m_state->Widget->setTabChangesFocus(!value);
}

bool TextArea::HideSelection() const { return m_state->HideSelection; }
void TextArea::SetHideSelection(bool value)
{
    m_state->HideSelection = value;
    if (!m_state->Widget)
        return;
    // With value true, the inactive highlight is transparent and the inactive selected text takes
    // TextColor, so an unfocused selection looks unselected. With value false, the inactive roles
    // copy the style's active colours, so the selection looks the same focused or not.
    QPalette palette = m_state->Widget->palette();
    const QPalette defaults = m_state->Widget->style() ? m_state->Widget->style()->standardPalette() : QPalette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
        value ? QColor(Qt::transparent) : defaults.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
        value ? ToQColor(m_state->TextColor) : defaults.color(QPalette::Active, QPalette::HighlightedText));
    m_state->Widget->setPalette(palette);
}

bool TextArea::Border() const { return m_state->Border; }
void TextArea::SetBorder(bool value)
{
    m_state->Border = value;
    if (m_state->Widget)
        m_state->Widget->setFrameShape(value ? QFrame::StyledPanel : QFrame::NoFrame);
}

int32_t TextArea::LimitText() const { return m_state->LimitText; }
void TextArea::SetLimitText(int32_t value)
{
    // Only stored: the limit trims text at the next change, not the text already there.
    m_state->LimitText = std::max(0, value);
}

int32_t TextArea::Alignment() const { return m_state->Alignment; }
void TextArea::SetAlignment(int32_t value)
{
    m_state->Alignment = value;
    if (!m_state->Widget)
        return;
    Qt::Alignment alignment = Qt::AlignLeft;
    if (value == 2)
        alignment = Qt::AlignHCenter;
    else if (value == 3)
        alignment = Qt::AlignRight;
    // Every paragraph takes the alignment without counting as an edit.
    QTextCursor cursor(m_state->Widget->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    // With signals blocked, the format merge emits no textChanged, so neither trimming nor
    // OnTextChange runs. Clearing the undo stacks keeps undo from reverting the alignment, but it
    // also empties the player's undo history.
    const bool blocked = m_state->Widget->blockSignals(true);
    cursor.mergeBlockFormat(format);
    m_state->Widget->blockSignals(blocked);
    m_state->Widget->document()->clearUndoRedoStacks();
}

Color TextArea::TextColor() const { return m_state->TextColor; }
void TextArea::SetTextColor(Color value)
{
    m_state->TextColor = value;
    if (!m_state->Widget)
        return;
    QPalette palette = m_state->Widget->palette();
    palette.setColor(QPalette::Text, ToQColor(value));
    m_state->Widget->setPalette(palette);
}

Color TextArea::BackColor() const { return m_state->BackColor; }
void TextArea::SetBackColor(Color value)
{
    m_state->BackColor = value;
    if (!m_state->Widget)
        return;
    QPalette palette = m_state->Widget->palette();
    palette.setColor(QPalette::Base, ToQColor(value));
    m_state->Widget->setPalette(palette);
}

bool TextArea::VerticalScrollBarShown() const
{
    // isVisibleTo asks relative to the widget, so the answer holds even while the window itself is
    // hidden.
    return m_state->Widget && m_state->Widget->verticalScrollBar()->isVisibleTo(m_state->Widget);
}

bool TextArea::HorizontalScrollBarShown() const
{
    return m_state->Widget && m_state->Widget->horizontalScrollBar()->isVisibleTo(m_state->Widget);
}

void TextArea::SetFocus()
{
    if (m_state->Widget)
        m_state->Widget->setFocus(Qt::OtherFocusReason);
}

std::shared_ptr<fw::StyledTextPrinter> TextArea::StyledTextPrinter(Graphics& graphics, int32_t width)
{
    QTextDocument empty;
    // Without a widget, an empty document is printed, so the printer prints nothing.
    const QTextDocument& source = m_state->Widget ? *m_state->Widget->document() : empty;
    return std::make_shared<fw::StyledTextPrinter>(
        std::make_unique<StyledTextPrinterImpl>(source, graphics, width));
}

} // namespace fw
