#include "tepali_ui/input/whole_text_focus.h"

#include <optional>

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "tepali_ui/input/unfocused_keys.h"

namespace tepali {

namespace {

const char* const kWholeTextFocusName = "tepali-whole-text-focus";

/// Keeps the program's text selected whole: as it is written, as the focus comes in, and after a tap
/// while nothing of it was typed, once the press has placed the cursor, which would otherwise undo
/// the selection.
class WholeTextFocus : public QObject {
public:
    explicit WholeTextFocus(QLineEdit* field)
        : QObject(field)
        , m_field(field) {
        setObjectName(QString::fromLatin1(kWholeTextFocusName));
        field->installEventFilter(this);
        // A person's edit is told before the change it makes: a change told without one is the
        // program writing the field.
        connect(field, &QLineEdit::textEdited, this, [this](const QString& text) { m_edited = text; });
        connect(field, &QLineEdit::textChanged, this, [this](const QString& text) {
            const bool typed = m_edited == text;
            m_edited.reset();
            if (typed) {
                m_written = false;
            } else {
                written();
            }
        });
    }

    /// The field's text is the program's from now on, selected whole while the field has the keys:
    /// the focus gives them the whole text, and so does a view or a layer that hands it the keys
    /// typed with nothing focused (`takeUnfocusedKeys`). A field without them holds no selection,
    /// which Qt would draw beside a caret left from its last focus.
    void written() {
        m_written = true;
        if (m_field->hasFocus()) {
            m_field->selectAll();
        } else {
            m_field->deselect();
            unfocusedKeysChanged();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_field) {
            return false;
        }
        switch (event->type()) {
        case QEvent::FocusIn:
            switch (static_cast<QFocusEvent*>(event)->reason()) {
            case Qt::MouseFocusReason:
                // The tap's release decides.
            case Qt::PopupFocusReason:
            case Qt::MenuBarFocusReason:
                // Back from the field's own menu (paste, select all): what the person chose there holds.
                break;
            default:
                m_field->selectAll();
                break;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_written && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                m_field->selectAll();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QLineEdit* m_field;
    /// Whether the text is the program's: nothing typed since it was written.
    bool m_written = true;
    /// The text of the person's edit being made, until its change is told.
    std::optional<QString> m_edited;
};

WholeTextFocus* wholeTextFocusOf(const QLineEdit* field) {
    // Found by its name: a class without its own meta-object would match any child.
    return static_cast<WholeTextFocus*>(
        field->findChild<QObject*>(QString::fromLatin1(kWholeTextFocusName), Qt::FindDirectChildrenOnly));
}

} // namespace

void selectWholeOnFocus(QLineEdit* field) {
    if (!wholeTextFocusOf(field)) {
        new WholeTextFocus(field);
    }
}

bool replacesWrittenText(const QLineEdit* field) {
    return wholeTextFocusOf(field) != nullptr;
}

void showWritten(QLineEdit* field, const QString& text) {
    if (field->text() != text) {
        field->setText(text);
    } else if (WholeTextFocus* rule = wholeTextFocusOf(field)) {
        rule->written();
    }
}

} // namespace tepali
