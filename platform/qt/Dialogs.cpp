#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSortFilterProxyModel>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/Files.h"
#include "platform/Seams.h"

namespace fw {

namespace {

QString ToQt(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString Key(const std::string& name)
{
    return ToQt(name).toCaseFolded();
}

// Registered file types by case-folded Name: "image/jpeg" and "Image/JPEG"
// are the same type.
std::map<QString, std::shared_ptr<FileType>>& Registry()
{
    static std::map<QString, std::shared_ptr<FileType>> registry;
    return registry;
}

QStringList ExtensionsOf(const FileType& type)
{
    QStringList result;
    for (QString extension : ToQt(type.Extensions()).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        extension = extension.trimmed();
        if (extension.isEmpty())
            continue;
        if (!extension.startsWith(QLatin1Char('.')))
            extension.prepend(QLatin1Char('.'));
        result << extension;
    }
    return result;
}

std::vector<std::shared_ptr<FileType>> TypesNamed(const std::string& filter)
{
    std::vector<std::shared_ptr<FileType>> types;
    for (const QString& name : ToQt(filter).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (auto type = FindFileType(name.trimmed().toStdString()))
            types.push_back(type);
    }
    return types;
}

// Shows folders and the files of the chosen types, whatever the case of
// their extensions (a camera's "IMG_0001.JPG" must be offered).
class FileTypeFilter : public QSortFilterProxyModel {
public:
    FileTypeFilter(std::vector<std::shared_ptr<FileType>> types, QObject* parent)
        : QSortFilterProxyModel(parent)
        , m_types(std::move(types))
    {
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QModelIndex index = files->index(row, 0, parent);
        if (files->isDir(index))
            return true;
        const std::string name = files->fileName(index).toStdString();
        for (const auto& type : m_types) {
            if (type->Matches(name))
                return true;
        }
        return false;
    }

private:
    std::vector<std::shared_ptr<FileType>> m_types;
};

QWidget* DialogParent()
{
    return QApplication::activeWindow();
}

QMessageBox::Icon IconFor(int32_t icon)
{
    switch (icon) {
    case 0:
        return QMessageBox::Information;
    case 1:
        return QMessageBox::Warning;
    case 2:
        return QMessageBox::Critical;
    case 3:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

// Message texts may carry what a web server sent (the update description),
// so they are always shown as plain text, never interpreted as markup.
void MakePlain(QMessageBox& box)
{
    box.setTextFormat(Qt::PlainText);
    for (QLabel* label : box.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
}

// The size a window may take on its screen: the available area (without
// panels) less the frame the window manager puts around it. A box is sized
// before it is mapped, when its own frame is not known yet; the frames of the
// other visible windows stand in for it, or a title bar's worth when none is
// showing.
QSize RoomOnScreen(const QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QSize frame(10, 40);
    bool seen = false;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || !other->isVisible())
            continue;
        const QSize extra = other->frameGeometry().size() - other->size();
        frame = seen ? frame.expandedTo(extra) : extra;
        seen = true;
    }
    return screen->availableGeometry().size() - frame;
}

// A message box that keeps to its screen. Qt sizes a box to its texts, up to
// 32767 pixels high, so a long text (an update's description comes from a
// web server) put the buttons out of reach. A box that fits is left exactly
// as Qt made it. In one that does not, its tallest texts move, one at a time,
// into read-only views that scroll, until the box with its buttons fits.
class ScreenMessageBox : public QMessageBox {
public:
    explicit ScreenMessageBox(QWidget* parent)
        : QMessageBox(parent)
    {
    }

    // Shows the box modally, once its texts are set.
    void Run()
    {
        // A text that cannot fit the screen at any width moves before Qt
        // lays it out: a label takes seconds over a quarter megabyte.
        if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
            const QSize room = RoomOnScreen(*this);
            for (QLabel* label : TextLabels()) {
                if (LeastHeight(*label, room) > room.height())
                    Move(*grid, *label, room.height(), room);
            }
        }
        exec();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        // Qt sizes the box to its texts here, then centres it.
        QMessageBox::showEvent(event);
        if (!event->spontaneous())
            KeepOnScreen();
    }

private:
    // A text moved into a view, with the height it wants there.
    struct Moved {
        QPlainTextEdit* View;
        int Wanted;
        int Least;
    };

    std::vector<QLabel*> TextLabels() const
    {
        std::vector<QLabel*> labels;
        for (QLabel* label : findChildren<QLabel*>()) {
            const QString name = label->objectName();
            if ((name == QLatin1String("qt_msgbox_label") || name == QLatin1String("qt_msgbox_informativelabel"))
                && !label->isHidden() && !label->text().isEmpty())
                labels.push_back(label);
        }
        return labels;
    }

    static qsizetype LongestWord(const QString& text)
    {
        qsizetype longest = 0, run = 0;
        for (const QChar c : text) {
            run = c.isSpace() ? 0 : run + 1;
            longest = std::max(longest, run);
        }
        return longest;
    }

    // A height the label's text needs at least, however wide the box: every
    // line of it takes a line, and one wider than the screen takes more. Stops
    // counting once past the screen, so a long text costs little.
    static int LeastHeight(const QLabel& label, const QSize& room)
    {
        const QFontMetrics metrics = label.fontMetrics();
        const int spacing = std::max(1, metrics.lineSpacing());
        const qsizetype most = room.height() / spacing + 1;
        const QString text = label.text();
        if (text.count(QLatin1Char('\n')) >= most)
            return most * spacing;
        qsizetype lines = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            lines += std::max<qsizetype>(1, metrics.horizontalAdvance(line) / std::max(1, room.width()) + 1);
            if (lines >= most)
                break;
        }
        return int(std::min(lines, most)) * spacing;
    }

    // The height Qt's own sizing gives the box at `width`.
    int HeightAt(int width) const
    {
        QLayout* grid = layout();
        grid->invalidate();
        return grid->hasHeightForWidth() ? grid->totalHeightForWidth(width) : grid->totalMinimumSize().height();
    }

    void KeepOnScreen()
    {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        if (!grid)
            return;
        const QSize room = RoomOnScreen(*this);
        const int width = std::min(this->width(), room.width());
        if (m_moved.empty() && this->width() <= room.width() && HeightAt(width) <= room.height())
            return;

        // The texts still in labels, tallest first, each with the height it
        // adds to the box; they move until the box fits.
        std::vector<std::pair<int, QLabel*>> labels;
        const int full = HeightAt(width);
        for (QLabel* label : TextLabels()) {
            label->hide();
            labels.emplace_back(full - HeightAt(width), label);
            label->show();
        }
        std::sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [height, label] : labels) {
            if (HeightAt(width) <= room.height())
                break;
            Move(*grid, *label, height, room);
        }

        // What room is left goes to the views, the shortest text first, each
        // up to what its text wants.
        int spare = std::max(0, room.height() - HeightAt(width));
        std::sort(m_moved.begin(), m_moved.end(), [](const Moved& a, const Moved& b) { return a.Wanted < b.Wanted; });
        for (size_t i = 0; i < m_moved.size(); ++i) {
            const int grown = std::min(spare / int(m_moved.size() - i), std::max(0, m_moved[i].Wanted - m_moved[i].Least));
            m_moved[i].View->setFixedHeight(m_moved[i].Least + grown);
            spare -= grown;
        }
        // Qt sizes the box again with the views in place (it would on the
        // next layout request anyway). Its width may differ a little from the
        // one measured at; what that costs in height comes off the tallest
        // view.
        Relayout();
        for (int round = 0; round < 3 && height() > room.height(); ++round) {
            Moved& tallest = m_moved.back();
            tallest.View->setFixedHeight(std::max(tallest.Least, tallest.View->height() - (height() - room.height())));
            Relayout();
        }
        // The last resort, for a screen too small for even three lines.
        if (this->width() > room.width() || height() > room.height())
            setFixedSize(size().boundedTo(room));
        adjustPosition(parentWidget());
    }

    void Relayout()
    {
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &request);
    }

    // Puts a read-only view of the label's text where the label was. It
    // looks like the box's own text, wraps like it and scrolls. It is as wide
    // as Qt makes a box of long text, so the text stays readable when the
    // box sizes itself without the label.
    void Move(QGridLayout& grid, QLabel& label, int wanted, const QSize& room)
    {
        auto* view = new QPlainTextEdit(this);
        view->setReadOnly(true);
        view->setPlainText(label.text());
        // Lines break between words, as in the label. A text with an endless
        // word (no person writes one) breaks anywhere, as Qt's box does with
        // a word wider than the screen; looking for word ends in it would
        // take time that grows with the square of its length.
        view->setWordWrapMode(LongestWord(label.text()) > 1000 ? QTextOption::WrapAnywhere
                                                              : QTextOption::WrapAtWordBoundaryOrAnywhere);
        view->setFrameShape(QFrame::NoFrame);
        view->setContentsMargins(label.contentsMargins());
        QPalette palette = view->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        view->setPalette(palette);
        // At least three lines, so the text can be read even on a tiny screen.
        const int least = view->fontMetrics().lineSpacing() * 3 + 2 * int(view->document()->documentMargin())
            + label.contentsMargins().top() + label.contentsMargins().bottom();
        view->setFixedHeight(least);
        view->setMinimumWidth(std::min(room.width() / 2, 500));
        int row = 0, column = 0, rows = 1, columns = 1;
        grid.getItemPosition(grid.indexOf(&label), &row, &column, &rows, &columns);
        label.hide();
        grid.addWidget(view, row, column, rows, columns);
        // Shown now: the layout would show it only later, from the event
        // loop, and the box is sized before that.
        view->show();
        m_moved.push_back({ view, wanted, least });
    }

    std::vector<Moved> m_moved;
};

} // namespace

std::string FileType::ToText()
{
    auto& registry = Registry();
    const QString key = Key(m_name);
    auto self = std::static_pointer_cast<FileType>(weak_from_this().lock());
    if (!self) {
        // Not held by a shared pointer: the framework keeps its own copy.
        self = std::make_shared<FileType>(*this);
    }
    auto found = registry.find(key);
    if (found == registry.end() || found->second.get() != this)
        registry[key] = self;
    return m_name;
}

bool FileType::Matches(const std::string& fileName) const
{
    const QString name = ToQt(fileName);
    for (const QString& extension : ExtensionsOf(*this)) {
        // The name must have something before its extension.
        if (name.size() > extension.size() && name.endsWith(extension, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

std::shared_ptr<FileType> FindFileType(const std::string& name)
{
    auto& registry = Registry();
    auto found = registry.find(Key(name));
    return found == registry.end() ? nullptr : found->second;
}

std::shared_ptr<FolderItem> OpenDialog::ShowModal()
{
    ModalScope modal;
    if (auto answer = Seams::GetOpenDialogAnswer())
        return answer(*this);

    QFileDialog dialog(DialogParent(), ToQt(Title));
    // Our own dialog, so the filter below applies and the prompt shows.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowModality(Qt::ApplicationModal);

    auto types = TypesNamed(Filter);
    if (!types.empty()) {
        QStringList names;
        QStringList patterns;
        for (const auto& type : types) {
            names << ToQt(type->Name());
            for (const QString& extension : ExtensionsOf(*type))
                patterns << QLatin1Char('*') + extension;
        }
        // The proxy does the matching (ignoring case); the filter line only
        // tells the player what is offered.
        dialog.setProxyModel(new FileTypeFilter(types, &dialog));
        dialog.setNameFilter(names.join(QStringLiteral(", ")) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")"));
    }
    if (!PromptText.empty()) {
        auto* prompt = new QLabel(ToQt(PromptText), &dialog);
        prompt->setTextFormat(Qt::PlainText);
        prompt->setWordWrap(true);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(prompt, grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return nullptr;
    return std::make_shared<FolderItem>(chosen.first().toStdString());
}

void MsgBox(const std::string& text)
{
    ModalScope modal;
    if (auto answer = Seams::GetMessageBoxAnswer()) {
        answer(text);
        return;
    }
    ScreenMessageBox box(DialogParent());
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setIcon(QMessageBox::Information);
    box.setText(ToQt(text));
    box.setStandardButtons(QMessageBox::Ok);
    MakePlain(box);
    box.Run();
}

MessageDialog::MessageDialog()
    : ActionButton(std::make_shared<MessageDialogButton>())
    , CancelButton(std::make_shared<MessageDialogButton>())
    , AlternateActionButton(std::make_shared<MessageDialogButton>())
{
    ActionButton->Caption = "OK";
    ActionButton->Visible = true;
    CancelButton->Caption = "Cancel";
    CancelButton->Visible = false;
    AlternateActionButton->Caption = "";
    AlternateActionButton->Visible = false;
}

std::shared_ptr<MessageDialogButton> MessageDialog::ShowModal()
{
    ModalScope modal;
    if (auto answer = Seams::GetMessageDialogAnswer()) {
        auto pressed = answer(*this);
        // An answer that presses nothing closed the dialog.
        return pressed ? pressed : CancelButton;
    }

    ScreenMessageBox box(DialogParent());
    box.setWindowTitle(ToQt(Title));
    box.setIcon(IconFor(Icon));
    box.setText(ToQt(Message));
    box.setInformativeText(ToQt(Explanation));
    std::map<QAbstractButton*, std::shared_ptr<MessageDialogButton>> buttons;
    if (ActionButton && ActionButton->Visible) {
        QPushButton* button = box.addButton(ToQt(ActionButton->Caption), QMessageBox::AcceptRole);
        box.setDefaultButton(button);
        buttons[button] = ActionButton;
    }
    if (AlternateActionButton && AlternateActionButton->Visible)
        buttons[box.addButton(ToQt(AlternateActionButton->Caption), QMessageBox::ActionRole)] = AlternateActionButton;
    if (CancelButton && CancelButton->Visible) {
        QPushButton* button = box.addButton(ToQt(CancelButton->Caption), QMessageBox::RejectRole);
        box.setEscapeButton(button);
        buttons[button] = CancelButton;
    }
    MakePlain(box);
    box.Run();
    QAbstractButton* clicked = box.clickedButton();
    auto found = buttons.find(clicked);
    if (found != buttons.end())
        return found->second;
    // No button of ours: the box was closed, or Qt supplied its own OK
    // because none of ours was visible.
    if (clicked && buttons.empty())
        return ActionButton;
    return CancelButton;
}

} // namespace fw
