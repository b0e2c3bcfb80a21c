/*
 * Gives settings dialogs a shared footer: an error line above the cancel and save buttons. A
 * subclass builds its content and calls `addActions` once with every message it may show, then
 * reports each try through `showError`. `KeptMessage` reserves the height of the tallest of those
 * messages, so showing one does not shift the buttons.
 */
#include "apps/tepali_pos/settings/parts/form_dialog.h"

#include <algorithm>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/button_row.h"
#include "apps/tepali_pos/settings/parts/dialog_error.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/kept_room.h"

namespace tepali {

/// The error line: as high as the highest of the messages it may show at its width, shown or not.
class KeptMessage : public QLabel {
public:
    explicit KeptMessage(const QString& key) {
        setObjectName(key);
        TextStyle style = TepaliTheme::light().text(TextRole::bodyStrong);
        style.color = QColor::fromRgba(TepaliColors::kDanger);
        TepaliTheme::setTextStyle(this, style);
        setWordWrap(true);
        setContentsMargins(0, 0, 0, Space::s);
        keepRoomWhenHidden(this);
        hide();
    }

    // The new messages can change the height, so the layout is told to ask for it again.
    void keepRoomFor(QStringList messages) {
        m_messages = std::move(messages);
        updateGeometry();
    }

    // Each message is measured wrapped at the width inside the margins, and the tallest wins, the
    // current text included. The floor of 1 keeps the rectangle valid before the label has a real
    // width.
    int heightForWidth(int width) const override {
        const QMargins margins = contentsMargins();
        const QRect room(0, 0, std::max(1, width - margins.left() - margins.right()), QWIDGETSIZE_MAX);
        int highest = QLabel::heightForWidth(width);
        for (const QString& message : m_messages) {
            highest = std::max(highest, fontMetrics().boundingRect(room, Qt::TextWordWrap, message).height() +
                                            margins.top() + margins.bottom());
        }
        return highest;
    }

    // The zero width lets the dialog shrink freely, while the height still holds the reserved
    // room.
    QSize minimumSizeHint() const override { return {0, heightForWidth(width())}; }

private:
    QStringList m_messages;
};

FormDialog::FormDialog(QWidget* context, PosDialogOptions options, const QString& errorKey)
    : PosDialog(context, options)
    , m_error(new KeptMessage(errorKey)) {}

void FormDialog::addActions(const QString& saveKey, const std::function<void()>& onSave,
                            const QStringList& messages) {
    // A message left out of the list still shows, but may make the line grow.
    m_error->keepRoomFor(messages);
    QPushButton* save = button(QStringLiteral("Guardar"), saveKey, ButtonVariant::filled);
    auto* footer = new QWidget;
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, Space::s, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_error);
    column->addWidget(new ButtonRow({cancelButton(), save}));
    setFooter(footer);
    connect(save, &QPushButton::clicked, this, onSave);
    confirmOnEnter(save);
}

void FormDialog::showError(const QString& text, QWidget* field) {
    showDialogError(m_error, text);
    // Clearing the error never scrolls.
    if (!text.isEmpty() && field) {
        scrollTo(field);
    }
}

} // namespace tepali
