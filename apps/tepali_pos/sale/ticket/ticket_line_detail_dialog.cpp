/*
 * Lays out a read-only card about one ticket line and collects a yes or no about voiding it. The
 * constructor does all the building: it adds to column() from top to bottom, so the order of its
 * statements is the order on the screen, and the item is not read again afterwards. Both buttons
 * end in finish, which stores the answer and closes; the dialog voids nothing itself, so its
 * caller has to read outcome() and act on it.
 */
#include "apps/tepali_pos/sale/ticket/ticket_line_detail_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/format/time_format.h"
#include "apps/tepali_pos/common/button_row.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_tone.h"
#include "tepali_ui/widgets/badge.h"
#include "tepali_ui/widgets/layer_role.h"

namespace tepali {

namespace {

/// The chosen options grouped by modifier, in the order the options first name each modifier.
QList<std::pair<QString, QString>> modifierRows(const TicketItem& item) {
    // QHash keeps no order, so this list alone carries the order of the rows. Options Grande
    // (Tamaño), Queso (Extras), Tocino (Extras) give the rows Tamaño: Grande and Extras: Queso,
    // Tocino.
    QStringList modifiers;
    QHash<QString, QStringList> options;
    QHash<QString, QString> names;
    for (const SelectedOption& option : item.selections()) {
        // Has to be asked before operator[] below creates the entry for this id; grouping goes by
        // id, so two modifiers with equal names keep separate rows.
        if (!options.contains(option.modifierId())) {
            modifiers.append(option.modifierId());
            names.insert(option.modifierId(), option.modifierName());
        }
        options[option.modifierId()].append(option.optionName());
    }
    QList<std::pair<QString, QString>> rows;
    for (const QString& id : modifiers) {
        rows.append({names.value(id), options.value(id).join(QStringLiteral(", "))});
    }
    return rows;
}

} // namespace

TicketLineDetailDialog::TicketLineDetailDialog(QWidget* context, TicketItem item,
                                               std::optional<QString> addedByName,
                                               std::optional<QString> voidedByName, bool canVoid)
    : PosDialog(context, {.maxWidth = kMaxWidth, .closesOnBarrier = true}) {
    setObjectName(QStringLiteral("detalle-plato"));
    const TepaliTheme theme = TepaliTheme::light();
    // Two looks only: whatever is not voided reads as sent, so a pending line does not belong
    // here.
    const bool voided = item.status() == ItemStatus::voided;
    QLabel* title = label(item.name(), theme.text(TextRole::headlineSmall), QStringLiteral("titulo-dialogo"));
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 4);
    column()->addWidget(title);
    column()->addSpacing(Space::s);
    auto* badgeRow = new QHBoxLayout;
    const ToneColors state = colorsOf(voided ? Tone::danger : Tone::success);
    auto* badge = new TepaliBadge(voided ? QStringLiteral("Anulado") : QStringLiteral("Enviado"),
                                  QColor::fromRgba(state.fill), QColor::fromRgba(state.ink));
    badge->setObjectName(QStringLiteral("estado-plato"));
    badgeRow->addWidget(badge);
    badgeRow->addStretch(1);
    column()->addLayout(badgeRow);

    const TextStyle valueStyle = theme.text(TextRole::titleMediumStrong);
    auto addRow = [&](const QString& caption, const QString& value) {
        column()->addSpacing(Space::m);
        column()->addWidget(label(caption, mutedText(TextRole::bodySmall)));
        column()->addWidget(label(value, valueStyle, QStringLiteral("valor-") + caption));
    };
    addRow(QStringLiteral("Cantidad"), QString::number(item.quantity()));
    for (const auto& [modifier, chosen] : modifierRows(item)) {
        addRow(modifier, chosen);
    }
    if (item.note()) {
        addRow(QStringLiteral("Nota para cocina"), *item.note());
    }
    // Worked out from the unit price for both looks, the way TicketLineView does it for a voided
    // line: 3 units at 4.50 show 13.50.
    addRow(QStringLiteral("Monto"), (item.unitTotal() * item.quantity()).format());
    if (addedByName) {
        addRow(QStringLiteral("Lo agregó"), *addedByName);
    }
    if (item.sentAt()) {
        addRow(QStringLiteral("Enviado a cocina"), formatShortDateTime(*item.sentAt()));
    }
    if (voided) {
        // A voided line gets this row even without a reason, while the rows for who and when below
        // are left out if unknown.
        addRow(QStringLiteral("Motivo de anulación"),
               item.voidReason().value_or(QStringLiteral("Sin motivo")));
        if (voidedByName) {
            addRow(QStringLiteral("Anuló"), *voidedByName);
        }
        if (item.voidedAt()) {
            addRow(QStringLiteral("Hora de anulación"), formatShortDateTime(*item.voidedAt()));
        }
    } else {
        column()->addSpacing(Space::l);
        column()->addWidget(
            label(QStringLiteral("Ya se envió a cocina: no se cambia. Si hace falta, anúlalo y "
                                 "agrega uno nuevo."),
                  mutedText(TextRole::bodySmall), QStringLiteral("nota-enviado")));
    }
    column()->addSpacing(Space::l + Space::xs);

    QList<QAbstractButton*> buttons;
    // Only canVoid decides here; the status is not looked at again.
    if (canVoid) {
        QPushButton* voidButton =
            button(QStringLiteral("Anular"), QStringLiteral("anular-plato"), ButtonVariant::text);
        setTone(voidButton, Tone::danger);
        connect(voidButton, &QPushButton::clicked, this, [this] { finish(true); });
        buttons.append(voidButton);
    }
    QPushButton* close =
        button(QStringLiteral("Cerrar"), QStringLiteral("cerrar-detalle"), ButtonVariant::text);
    connect(close, &QPushButton::clicked, this, [this] { finish(false); });
    setLayerRole(close, LayerRole::wayOut);
    buttons.append(close);
    column()->addWidget(new ButtonRow(buttons));
}

void TicketLineDetailDialog::finish(bool voidIt) {
    // Set before accept(), since both answers close the same way and only this value tells them
    // apart.
    m_outcome = voidIt;
    accept();
}

} // namespace tepali
