// The program's own message sink: a modal QMessageBox per request.
#include "platform/ui/JanelaEspera.h"
#include "platform/ui/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <cstdio>

namespace w284::ui {

namespace {

// Name of the dynamic property that markWaitWindow sets and visibleWaitWindow looks for.
const char *const kWaitWindow = "w284JanelaEspera";

QMessageBox::StandardButton standardOf(Button b)
{
    switch (b) {
    case mbYes: return QMessageBox::Yes;
    case mbNo: return QMessageBox::No;
    case mbOK: return QMessageBox::Ok;
    case mbCancel: return QMessageBox::Cancel;
    case mbAbort: return QMessageBox::Abort;
    case mbRetry: return QMessageBox::Retry;
    case mbIgnore: return QMessageBox::Ignore;
    case mbAll: return QMessageBox::YesToAll; // no "All" in Qt; the caption tells
    case mbNoToAll: return QMessageBox::NoToAll;
    case mbYesToAll: return QMessageBox::YesToAll;
    case mbHelp: return QMessageBox::Help;
    case mbClose: return QMessageBox::Close;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Atencao: return QMessageBox::Warning;
    case MessageKind::Erro: return QMessageBox::Critical;
    case MessageKind::Informacao: return QMessageBox::Information;
    case MessageKind::Confirmacao: return QMessageBox::Question;
    case MessageKind::Personalizada: break;
    }
    return QMessageBox::NoIcon;
}

// Pairs are replaced first; otherwise "\r\n" would become two line breaks.
QString plainLines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

class WidgetMessageSink : public MessageSink
{
public:
    // Builds the box from the request, runs it and translates the button clicked into its modal
    // result. The box is owned by a visible wait window, else by the active window, else by none.
    int show(const MessageRequest &r) override
    {
        const QList<Button> order = buttonsInOrder(r.buttons);
        // Without a QApplication no widget can be created, so the message goes to standard error
        // and the default answer is returned, else the first button's result.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
            std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(r.caption), qUtf8Printable(plainLines(r.text)));
            if (r.defaultButton != mrNone)
                return r.defaultButton;
            return order.isEmpty() ? mrOk : resultOf(order.front());
        }
        QWidget *owner = visibleWaitWindow();
        Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
        // The box copies the stay-on-top flag of its wait window; without it, it could open hidden
        // beneath that window.
        if (owner && (owner->windowFlags() & Qt::WindowStaysOnTopHint))
            flags |= Qt::WindowStaysOnTopHint;
        if (!owner)
            owner = QApplication::activeWindow();
        // On the heap: a box belongs to its owner, which may go while the box
        // waits (a wait form freed by the run), and takes the box with it.
        QPointer<QMessageBox> guard =
            new QMessageBox(iconOf(r.kind), r.caption, plainLines(r.text), QMessageBox::NoButton, owner, flags);
        // Frees the box on every way out. If its owner has already destroyed it, the pointer is
        // null and the delete does nothing.
        const auto frees = qScopeGuard([&guard] { delete guard.data(); });
        QMessageBox &box = *guard;
        // Answers are looked up by button object, since a button added with a role has no standard
        // button to tell it by.
        QHash<QAbstractButton *, int> results;
        // mbAll and mbYesToAll cannot share a standard button; the second gets its own role.
        for (int i = 0; i < order.size(); ++i) {
            const Button b = order[i];
            QAbstractButton *button = nullptr;
            const QMessageBox::StandardButton sb = standardOf(b);
            if (b == mbAll && (r.buttons & mbYesToAll))
                button = box.addButton(QStringLiteral("Todos"), QMessageBox::AcceptRole);
            else
                button = box.addButton(sb);
            // Captions match buttons by their place in buttonsInOrder, not by the order the caller
            // combined the flags. With Yes and No, the first caption goes to Yes; buttons past the
            // end of the list keep their standard text.
            if (i < r.buttonCaptions.size())
                button->setText(r.buttonCaptions[i]);
            else if (b == mbAll)
                button->setText(QStringLiteral("Todos"));
            results.insert(button, resultOf(b));
            if (resultOf(b) == r.defaultButton)
                if (auto *pb = qobject_cast<QPushButton *>(button))
                    box.setDefaultButton(pb);
        }
        QApplication::beep();
        if (QWidget *w = QApplication::activeWindow())
            w->activateWindow();
        box.exec();
        // The owner may have deleted the box during exec, so the guard is tested before the box is
        // touched. A box that is gone counts as closed without an answer.
        QAbstractButton *clicked = guard ? box.clickedButton() : nullptr;
        if (clicked && results.contains(clicked))
            return results.value(clicked);
        // Closed by Esc or the title bar: Cancel when offered, else No, else the default.
        if (r.buttons & mbCancel)
            return mrCancel;
        // Closing a Yes/No box therefore answers No even when Yes is the default button.
        if (r.buttons & mbNo)
            return mrNo;
        return r.defaultButton != mrNone ? r.defaultButton : mrCancel;
    }
};

} // namespace

// The mark stays on the window; visibleWaitWindow also tests visibility, so a hidden wait window
// can be shown again without marking it anew.
void markWaitWindow(QWidget *window)
{
    if (window)
        window->setProperty(kWaitWindow, true);
}

QWidget *visibleWaitWindow()
{
    // The list of top-level widgets exists just in a widget application, so a console run has no
    // wait window.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->property(kWaitWindow).toBool())
            return w;
    return nullptr;
}

std::shared_ptr<MessageSink> createWidgetMessageSink()
{
    return std::make_shared<WidgetMessageSink>();
}

} // namespace w284::ui
