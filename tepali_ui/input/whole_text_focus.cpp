#include "tepali_ui/input/whole_text_focus.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace tepali {

namespace {

const char* const kWholeTextFocusName = "tepali-whole-text-focus";

/// Selects the field's text as the focus comes in; for a tap, once the press that gave the focus
/// has placed the cursor, which would otherwise undo the selection.
class WholeTextFocus : public QObject {
public:
    explicit WholeTextFocus(QLineEdit* field)
        : QObject(field)
        , m_field(field) {
        setObjectName(QString::fromLatin1(kWholeTextFocusName));
        field->installEventFilter(this);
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
                m_tapped = true;
                break;
            case Qt::PopupFocusReason:
            case Qt::MenuBarFocusReason:
                // Back from the field's own menu (paste, select all): what the person chose there holds.
                break;
            default:
                m_field->selectAll();
                break;
            }
            break;
        case QEvent::FocusOut:
            m_tapped = false;
            break;
        case QEvent::MouseButtonRelease:
            if (m_tapped && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                m_tapped = false;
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
    /// Set from a tap's focus until its release.
    bool m_tapped = false;
};

} // namespace

void selectWholeOnFocus(QLineEdit* field) {
    // Found by its name: a class without its own meta-object would match any child.
    if (!field->findChild<QObject*>(QString::fromLatin1(kWholeTextFocusName), Qt::FindDirectChildrenOnly)) {
        new WholeTextFocus(field);
    }
}

} // namespace tepali
