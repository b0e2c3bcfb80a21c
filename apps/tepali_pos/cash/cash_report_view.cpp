/*
 * Builds the widget that shows the report of one cash drawer session, and prints such a report
 * from a given widget. The constructor keeps the report in m_report, picks the open or closed
 * hero, and stacks figures, cards and optional sections below it. Helpers in the anonymous
 * namespace turn report values into widgets without a parent, which the receiving layouts then
 * adopt. Placement of the figures and the two main cards is left to arrange(), which resizeEvent
 * calls again when the width crosses kWideFrom. Printing is a separate coroutine that uses no view
 * state and reports its outcome over the widget it was given.
 */
#include "apps/tepali_pos/cash/cash_report_view.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/context/pos_error.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/common/format/time_format.h"
#include "apps/tepali_pos/common/paper_preview.h"
#include "apps/tepali_pos/common/raised_card.h"
#include "apps/tepali_pos/common/fitting_label.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "apps/tepali_pos/common/flow_layout.h"
#include "apps/tepali_pos/common/pos_message.h"
#include "tepali_ui/paper/signature_view.h"
#include "tepali_ui/widgets/pos_section_card.h"
#include "tepali_ui/widgets/rounded_surface.h"
#include "tepali_ui/widgets/settings_cards.h"
#include "tepali_ui/widgets/settings_status.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

namespace {

// The mathematical minus sign, not the ASCII hyphen, so text compared with these figures must use
// the same character. Rows put it in front of the formatted amount because of what the row means;
// the amount's own sign is not looked at.
const QString kMinus = QStringLiteral("−");

/// The state of the drawer: a dot in `tone`'s accent and a text in `textTone` on the tone's tint.
QWidget* pill(const QString& label, Tone tone, Tone textTone) {
    const ToneColors colors = colorsOf(tone);
    auto* surface = new RoundedSurface(QColor::fromRgba(colors.fill), Radius::pill);
    surface->setObjectName(QStringLiteral("estado-caja"));
    auto* row = new QHBoxLayout(surface);
    row->setContentsMargins(Space::s + Space::xxs, Space::xs + Space::hairline, Space::s + Space::xxs,
                            Space::xs + Space::hairline);
    row->setSpacing(Space::xs + Space::xxs);
    auto* mark = new RoundedSurface(QColor::fromRgba(colors.accent), Radius::pill);
    mark->setFixedSize(8, 8);
    row->addWidget(mark, 0, Qt::AlignVCenter);
    // The parameter hides the function of the same name, so the call needs the tepali:: qualifier.
    // The same holds in stat() and line().
    row->addWidget(tepali::label(label, TextRole::noteStrong, textTone));
    return surface;
}

/// A hero: the text column on the left, the 56-pixel tile on the right.
QWidget* hero(QWidget* textColumn, QWidget* tile) {
    auto* card = new RaisedCard;
    card->setObjectName(QStringLiteral("estado-de-caja"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(Space::l + Space::xs + Space::xxs, Space::l + Space::xs, Space::l + Space::xs,
                            Space::l + Space::xs);
    row->setSpacing(Space::l);
    row->addWidget(textColumn, 1);
    // Blanks the tile's accessible name, as the text column beside it already states the drawer's
    // condition in words.
    tile->setAccessibleName(QString());
    row->addWidget(tile, 0, Qt::AlignTop);
    return card;
}

// For an open drawer the main figure is the expected cash, with the opening line below it. Neither
// the counted cash nor the difference is read here.
QWidget* openHero(const CashReport& report) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pill(QStringLiteral("Caja abierta"), Tone::success, Tone::success), 0, Qt::AlignLeft);
    layout->addSpacing(Space::m + Space::xxs);
    layout->addWidget(tepali::label(QStringLiteral("Efectivo esperado en caja"), TextRole::noteMedium,
                                    Tone::muted, {}, {.wrap = true}));
    QLabel* amount =
        fittingAmount(report.expectedCash().format(), TextRole::totalLarge, Tone::neutral, Qt::AlignLeft);
    amount->setObjectName(QStringLiteral("efectivo-esperado"));
    layout->addWidget(amount);
    layout->addSpacing(Space::xs + Space::xxs);
    layout->addWidget(tepali::label(openedLine(report), TextRole::noteMedium, Tone::muted,
                                    QStringLiteral("abrio"), {.wrap = true}));
    return hero(column,
                new SettingsIconTile(TepaliIcon::pointOfSale, QColor::fromRgba(TepaliColors::kBrandPurple),
                                     QColor::fromRgba(TepaliColors::kBrandTint), 56));
}

// For a closed drawer the main figure is the difference, and one tone derived from it colours both
// that figure and the tile, so the two cannot disagree.
QWidget* closedHero(const CashReport& report) {
    const std::optional<Money> counted = report.countedCash();
    // A missing difference counts as zero for the tone only, so a drawer closed without a count
    // gets the ok style, while closedDifferenceLabel still gives it the text "Sin conteo".
    const SettingsTone tone = differenceTone(report.difference().value_or(Money(0)));
    const ToneStyle style = styleOf(tone);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pill(QStringLiteral("Caja cerrada"), Tone::muted, Tone::neutral), 0, Qt::AlignLeft);
    layout->addSpacing(Space::m + Space::xxs);
    layout->addWidget(tepali::label(QStringLiteral("Diferencia al cerrar"), TextRole::noteMedium, Tone::muted,
                                    {}, {.wrap = true}));
    QLabel* difference =
        fittingAmount(closedDifferenceLabel(report), TextRole::totalMedium, toneOf(tone), Qt::AlignLeft);
    difference->setObjectName(QStringLiteral("diferencia-cierre"));
    layout->addWidget(difference);
    layout->addSpacing(Space::xs + Space::xxs);
    QString figures = QStringLiteral("Esperado ") + report.expectedCash().format();
    // Without a count the line ends after the expected amount; with one it reads "Esperado X ·
    // Contado Y".
    if (counted) {
        figures += QStringLiteral(" · Contado ") + counted->format();
    }
    layout->addWidget(tepali::label(figures, TextRole::bodyStrong, Tone::neutral,
                                    QStringLiteral("esperado-contado"), {.wrap = true}));
    layout->addSpacing(Space::xs);
    QString lines = openedLine(report);
    // closedLine gives nothing when the name or the time of closing is unknown, and then only the
    // opening part is shown.
    if (const std::optional<QString> closed = closedLine(report)) {
        lines += QStringLiteral("  ·  ") + *closed;
    }
    layout->addWidget(
        tepali::label(lines, TextRole::noteMedium, Tone::muted, QStringLiteral("abrio"), {.wrap = true}));
    return hero(column, new SettingsIconTile(style.icon, style.accent, style.background, 56));
}

QWidget* stat(QWidget* icon, const QString& label, const QString& value) {
    auto* tile = new RoundedSurface(QColor::fromRgba(TepaliColors::kSurface), Radius::l,
                                    QColor::fromRgba(TepaliColors::kHairline));
    tile->setObjectName(QStringLiteral("cifra"));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(Space::l, Space::l, Space::l, Space::l);
    row->setSpacing(Space::m);
    auto* square = new RoundedSurface(QColor::fromRgba(TepaliColors::kSoftFill), Radius::m);
    square->setFixedSize(40, 40);
    auto* squareLayout = new QVBoxLayout(square);
    squareLayout->setContentsMargins(Space::s + Space::hairline, Space::s + Space::hairline,
                                     Space::s + Space::hairline, Space::s + Space::hairline);
    squareLayout->addWidget(icon);
    row->addWidget(square, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(Space::xxs);
    column->addWidget(tepali::label(label, TextRole::noteMedium, Tone::muted, {}, {.wrap = true}));
    QLabel* figure = fittingAmount(value, TextRole::figureSmall, Tone::neutral, Qt::AlignLeft);
    // The visible label is part of the object name, for example "cifra-Recibos", so rewording the
    // label also renames the widget for style rules or lookups that use it.
    figure->setObjectName(QStringLiteral("cifra-") + label);
    column->addWidget(figure);
    row->addLayout(column, 1);
    return tile;
}

// The list order is the reading order, because arrange() fills the grid from it by index. In two
// columns, sales and receipts form the first row and inflows and outflows the second; a tile
// inserted in the middle shifts the ones after it.
QList<QWidget*> stats(const CashReport& report) {
    return {
        stat(new IconView(TepaliIcon::banknotes, 22, QColor::fromRgba(TepaliColors::kBrandPurple)),
             QStringLiteral("Total vendido"), report.totalSales().format()),
        stat(new IconView(TepaliIcon::receipt, 22, QColor::fromRgba(TepaliColors::kBrandPurple)),
             QStringLiteral("Recibos"), report.receiptsLabel()),
        stat(new IconView(TepaliIcon::arrowIn, 22, QColor::fromRgba(colorsOf(Tone::success).ink)),
             QStringLiteral("Entradas"), report.inflows().format()),
        stat(new IconView(TepaliIcon::arrowOut, 22, QColor::fromRgba(colorsOf(Tone::danger).ink)),
             QStringLiteral("Salidas"), report.outflows().format()),
    };
}

/// One line of a report card: a label at the left and its figure at the right.
QWidget* line(const QString& label, const QString& value, bool strong = false) {
    auto* widget = new QWidget;
    // Object names come from the label and can repeat within one view: "linea-Devoluciones de
    // cajas anteriores" can occur in both the cash and the sales card. A lookup has to start from
    // the card, whose key is distinct.
    widget->setObjectName(QStringLiteral("linea-") + label);
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, Space::xs + Space::hairline, 0, Space::xs + Space::hairline);
    row->setSpacing(Space::m);
    QLabel* name = strong ? tepali::label(label, TextRole::lineHeavy, Tone::neutral, {}, {.wrap = true})
                          : tepali::label(label, TextRole::labelLarge, Tone::muted, {}, {.wrap = true});
    row->addWidget(name, 1);
    QLabel* figure = tepali::label(value, strong ? TextRole::figureSmall : TextRole::lineHeavy);
    figure->setObjectName(QStringLiteral("valor"));
    row->addWidget(figure, 0, Qt::AlignRight | Qt::AlignVCenter);
    return widget;
}

// Stacks finished rows into a titled card named by `key`. With `dividers` on, a hairline goes
// between rows and not before the first, so three rows get two. Cards that put their own
// HairlineDivider in `lines` leave the flag off, or that divider would get further hairlines
// around it.
QWidget* reportCard(const QString& key, const QString& title, QWidget* icon, const QList<QWidget*>& lines,
                    bool dividers = false) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(Space::l, Space::s + Space::xxs, Space::l, Space::m + Space::xxs);
    column->setSpacing(0);
    for (int i = 0; i < lines.size(); ++i) {
        if (dividers && i > 0) {
            column->addWidget(new HairlineDivider);
        }
        column->addWidget(lines[i]);
    }
    // Beside a taller card the lines keep to the top.
    column->addStretch(1);
    // Expanding lets the body take up the height of a taller neighbour, which gives the stretch
    // above something to fill.
    body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* card = new PosSectionCard({body}, title, icon);
    card->setObjectName(key);
    return card;
}

QWidget* reportBrandIcon(TepaliIcon icon) {
    return new IconView(icon, 20, QColor::fromRgba(TepaliColors::kBrandPurple));
}

// Lists what moves cash in and out of the drawer, with the sign written in front. The expected
// total is taken from the report, not summed from these rows, so a new kind of movement has to be
// handled there as well as here.
QWidget* cashCard(const CashReport& report) {
    QList<QWidget*> lines{
        line(QStringLiteral("Efectivo inicial"), report.openingCash().format()),
        line(QStringLiteral("Ventas en efectivo"), QStringLiteral("+") + report.cashSales().format()),
        line(QStringLiteral("Entradas"), QStringLiteral("+") + report.inflows().format()),
        line(QStringLiteral("Salidas"), kMinus + report.outflows().format()),
    };
    // The four rows above stay even at zero, while each refund row appears only when its amount is
    // above zero.
    if (report.ownCashRefunds() > Money(0)) {
        lines.append(
            line(QStringLiteral("Devoluciones en efectivo"), kMinus + report.ownCashRefunds().format()));
    }
    if (report.previousCashRefunds() > Money(0)) {
        lines.append(line(QStringLiteral("Devoluciones de cajas anteriores"),
                          kMinus + report.previousCashRefunds().format()));
    }
    // The presence of a count decides, not isOpen(): a drawer closed without one gets neither
    // closing row here, though the hero still shows its expected cash.
    if (const std::optional<Money> counted = report.countedCash()) {
        lines.append(new HairlineDivider);
        lines.append(line(QStringLiteral("Efectivo esperado"), report.expectedCash().format()));
        lines.append(line(QStringLiteral("Efectivo contado"), counted->format(), true));
    }
    return reportCard(QStringLiteral("tarjeta-efectivo"), QStringLiteral("Efectivo"),
                      reportBrandIcon(TepaliIcon::wallet), lines);
}

// Cash has its own accessor and comes first; the rows from salesLines() follow in the order the
// report gives them.
QWidget* salesCard(const CashReport& report) {
    QList<QWidget*> lines{line(QStringLiteral("Efectivo"), report.cashSales().format())};
    for (const CashReportLine& sales : report.salesLines()) {
        lines.append(line(sales.name, sales.amount.format()));
    }
    lines.append(new HairlineDivider);
    // Decides which row is the card's bold conclusion. Without refunds it is "Total vendido"; with
    // refunds that row turns plain and "Neto" at the end takes the weight, so exactly one row is
    // strong either way.
    const bool refunded = report.totalRefunds() > Money(0);
    lines.append(line(QStringLiteral("Total vendido"), report.totalSales().format(), !refunded));
    if (refunded) {
        if (report.ownCashRefunds() > Money(0)) {
            lines.append(
                line(QStringLiteral("Devuelto en efectivo"), kMinus + report.ownCashRefunds().format()));
        }
        for (const CashReportLine& refund : report.ownOtherRefunds()) {
            lines.append(
                line(QStringLiteral("Devuelto por ") + refund.name, kMinus + refund.amount.format()));
        }
        // Reads previousRefundsTotal(), whereas the row with the same label in the cash card reads
        // previousCashRefunds(), so the two figures may differ.
        if (report.previousRefundsTotal() > Money(0)) {
            lines.append(line(QStringLiteral("Devoluciones de cajas anteriores"),
                              kMinus + report.previousRefundsTotal().format()));
        }
        // The refund rows above break this sum down, so it follows them and comes just before the
        // net figure.
        lines.append(line(QStringLiteral("Devoluciones"), kMinus + report.totalRefunds().format()));
        lines.append(line(QStringLiteral("Neto"), report.netSales().format(), true));
    }
    return reportCard(QStringLiteral("tarjeta-ventas"), QStringLiteral("Ventas"),
                      new IconView(TepaliIcon::storefront, 20, QColor::fromRgba(TepaliColors::kBrandPurple)),
                      lines);
}

/// A row of a list card: bold title over a grey detail, and a coloured figure at the right.
QWidget* listRow(QWidget* leading, const QString& title, const QString& detail, const QString& figure,
                 Tone tone) {
    auto* widget = new QWidget;
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, Space::s, 0, Space::s);
    row->setSpacing(Space::m);
    // `leading` may be null, as in previousRefundsCard; the text then starts at the left edge,
    // with no gap kept for an icon.
    if (leading) {
        row->addWidget(leading, 0, Qt::AlignVCenter);
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(Space::xxs);
    column->addWidget(tepali::label(title, TextRole::bodyStrong, Tone::neutral, QStringLiteral("fila-titulo"),
                                    {.wrap = true}));
    column->addWidget(tepali::label(detail, TextRole::noteMedium, Tone::muted, {}, {.wrap = true}));
    row->addLayout(column, 1);
    row->addWidget(tepali::label(figure, TextRole::lineHeavy, tone), 0, Qt::AlignRight | Qt::AlignVCenter);
    return widget;
}

QWidget* previousRefundsCard(const CashReport& report) {
    QList<QWidget*> rows;
    for (const CashReportRefund& refund : report.previousRefunds()) {
        QString detail = refund.method;
        // The time is optional. When it is missing, the separator goes with it and the detail is
        // the payment method alone.
        if (refund.at) {
            detail += QStringLiteral(" · ") + formatShortDateTime(*refund.at);
        }
        rows.append(listRow(nullptr, QStringLiteral("Recibo ") + refund.receipt, detail,
                            kMinus + refund.amount.format(), Tone::danger));
    }
    return reportCard(
        QStringLiteral("tarjeta-devoluciones-anteriores"), QStringLiteral("Devoluciones de cajas anteriores"),
        new IconView(TepaliIcon::refresh, 20, QColor::fromRgba(TepaliColors::kBrandPurple)), rows, true);
}

QWidget* movementLine(const CashReportMovement& movement) {
    // This one test picks the tone, the arrow, the word and the sign. A kind other than cashIn is
    // shown as an outflow, so a new enum value would appear as "Salida" until it is handled here.
    const bool in = movement.kind == CashMovementKind::cashIn;
    const Tone tone = in ? Tone::success : Tone::danger;
    auto* circle = new RoundedSurface(QColor::fromRgba(colorsOf(tone).fill), Radius::pill);
    circle->setFixedSize(36, 36);
    auto* circleLayout = new QVBoxLayout(circle);
    circleLayout->setContentsMargins(Space::s, Space::s, Space::s, Space::s);
    circleLayout->addWidget(new IconView(in ? TepaliIcon::arrowIn : TepaliIcon::arrowOut, 20,
                                         QColor::fromRgba(colorsOf(tone).ink)));
    // Collected as a list so that join() puts separators only between the parts present: "Entrada
    // · time · worker", or "Entrada · worker" when the time is unknown.
    QStringList detail{in ? QStringLiteral("Entrada") : QStringLiteral("Salida")};
    if (movement.at) {
        detail.append(formatShortDateTime(*movement.at));
    }
    detail.append(movement.workerName);
    QWidget* row = listRow(circle, movement.reason, detail.join(QStringLiteral(" · ")),
                           (in ? QStringLiteral("+") : kMinus) + movement.amount.format(), tone);
    row->setObjectName(QStringLiteral("movimiento"));
    return row;
}

QWidget* movementsCard(const CashReport& report) {
    QList<QWidget*> rows;
    // Binding the list once makes both iterators below come from the same object, and keeps it
    // alive through the loop even if movements() returns by value.
    const QList<CashReportMovement>& movements = report.movements();
    // Walks backwards, so the last movement in the report's list becomes the first row of the
    // card.
    for (auto it = movements.crbegin(); it != movements.crend(); ++it) {
        rows.append(movementLine(*it));
    }
    return reportCard(QStringLiteral("tarjeta-movimientos"), QStringLiteral("Entradas y salidas"),
                      new IconView(TepaliIcon::upDown, 20, QColor::fromRgba(TepaliColors::kBrandPurple)),
                      rows, true);
}

QWidget* signatureCard(const CashReport& report, const CashSignature& signature) {
    auto* strokes = new SignatureStrokesView(signature.strokes());
    strokes->setObjectName(QStringLiteral("firma-cierre"));
    strokes->setMaximumWidth(360);
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, Space::xs, 0, 0);
    column->setSpacing(Space::xs);
    column->addWidget(strokes, 0, Qt::AlignLeft);
    // The name under the strokes is optional; without it the card holds the signature alone.
    if (report.closedByName()) {
        column->addWidget(
            tepali::label(*report.closedByName(), TextRole::noteMedium, Tone::muted, {}, {.wrap = true}));
    }
    return reportCard(QStringLiteral("tarjeta-firma"), QStringLiteral("Firma de quien cerró"),
                      new IconView(TepaliIcon::editLight, 20, QColor::fromRgba(TepaliColors::kBrandPurple)),
                      {holder});
}

} // namespace

// Maps the sign of a difference to a tone: 0 gives ok, -5 gives problem and 5 gives wait. The
// closed hero takes its icon and colours from this result.
SettingsTone differenceTone(Money difference) {
    if (difference == Money(0)) {
        return SettingsTone::ok;
    }
    return difference < Money(0) ? SettingsTone::problem : SettingsTone::wait;
}

QString openedLine(const CashReport& report) {
    return QStringLiteral("Abrió ") + report.openedByName() + QStringLiteral(" · ") +
           formatShortDateTime(report.openedAt());
}

std::optional<QString> closedLine(const CashReport& report) {
    // Both the name and the time are needed, since the sentence joins them; with only one known,
    // the caller gets no line instead of half a sentence.
    if (!report.closedByName() || !report.closedAt()) {
        return std::nullopt;
    }
    return QStringLiteral("Cerró ") + *report.closedByName() + QStringLiteral(" · ") +
           formatShortDateTime(*report.closedAt());
}

// Keeps "no count" apart from "no difference": a missing value reads "Sin conteo", while a
// difference of zero still goes through differenceLabel.
QString closedDifferenceLabel(const CashReport& report) {
    const std::optional<Money> difference = report.difference();
    return difference ? CashReport::differenceLabel(*difference) : QStringLiteral("Sin conteo");
}

// Builds everything from m_report, because the `report` parameter has been moved from by the time
// the body runs. The texts are formatted once here and resizing only moves widgets around, so
// showing changed figures takes a new view.
CashReportView::CashReportView(CashReport report, QList<QWidget*> actions, std::optional<QString> note,
                               QWidget* parent)
    : QWidget(parent)
    , m_report(std::move(report)) {
    setObjectName(QStringLiteral("reporte-caja"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Space::l);
    column->addWidget(m_report.isOpen() ? openHero(m_report) : closedHero(m_report));
    // An empty list adds no wrapper, as an empty widget would still cost one more layout gap
    // between the hero and the figures.
    if (!actions.isEmpty()) {
        auto* wrap = new QWidget;
        wrap->setObjectName(QStringLiteral("acciones-caja"));
        auto* flow = new FlowLayout(10, wrap);
        for (QWidget* action : actions) {
            flow->addWidget(action);
        }
        column->addWidget(wrap);
    }
    m_stats = stats(m_report);
    // Joined to the column while still empty, which fixes its position on the page; arrange()
    // places the tiles, and adding them there is what gives them this view as parent.
    m_statsGrid = new QGridLayout;
    m_statsGrid->setSpacing(Space::m);
    column->addLayout(m_statsGrid);
    m_cards = new QBoxLayout(QBoxLayout::TopToBottom);
    m_cards->setSpacing(Space::l);
    // Equal stretch makes the two cards share the width evenly once they stand side by side.
    m_cards->addWidget(cashCard(m_report), 1);
    m_cards->addWidget(salesCard(m_report), 1);
    column->addLayout(m_cards);
    if (m_report.hasLateSales()) {
        column->addWidget(new SettingsBanner(
            QStringLiteral(
                "Llegaron ventas cobradas sin conexión después del cierre: ya están sumadas aquí."),
            SettingsTone::wait));
    }
    if (!m_report.previousRefunds().isEmpty()) {
        column->addWidget(previousRefundsCard(m_report));
    }
    if (!m_report.movements().isEmpty()) {
        column->addWidget(movementsCard(m_report));
    }
    // An open drawer never shows a signature, even if the report carries one. The presence test
    // has to come before the dereference in the next line.
    if (!m_report.isOpen() && m_report.closingSignature()) {
        column->addWidget(signatureCard(m_report, *m_report.closingSignature()));
    }
    if (note) {
        column->addSpacing(-Space::xs);
        column->addWidget(tepali::label(*note, TextRole::noteMedium, Tone::muted, QStringLiteral("nota-caja"),
                                        {.wrap = true}));
    }
    // Must come after m_stats, m_statsGrid and m_cards are set, since arrange() uses all three. It
    // also gives m_wide a defined value for the first resizeEvent to compare with.
    arrange(false);
}

void CashReportView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= kWideFrom;
    // Rearranges only when the mode changes. Resizes within one mode cost nothing more, and a
    // resize caused by the rearrangement itself does not start another one while the width stays
    // on the same side of the limit.
    if (wide != m_wide) {
        arrange(wide);
    }
}

// Puts the tiles in one row of four or two rows of two, and the cash and sales cards beside or
// below each other. It can be called repeatedly, as it moves existing widgets and creates none.
void CashReportView::arrange(bool wide) {
    m_wide = wide;
    const int columns = wide ? 4 : 2;
    for (QWidget* tile : m_stats) {
        // Frees the old cells before the tiles get new ones. removeWidget neither deletes nor
        // hides a tile, and on the first call, with the grid still empty, it finds nothing to
        // remove.
        m_statsGrid->removeWidget(tile);
    }
    for (int i = 0; i < m_stats.size(); ++i) {
        // Index to cell: tile 2 lands in row 0, column 2 when wide (2 / 4, 2 % 4) and in row 1,
        // column 0 when narrow (2 / 2, 2 % 2).
        m_statsGrid->addWidget(m_stats[i], i / columns, i % columns);
    }
    // Covers all four columns in both modes because QGridLayout remembers stretch for columns
    // without widgets. If columns 2 and 3 kept their 1 after going narrow, they would hold empty
    // space beside the tiles.
    for (int c = 0; c < 4; ++c) {
        m_statsGrid->setColumnStretch(c, c < columns ? 1 : 0);
    }
    m_cards->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

// The report and the worker come by value, so the coroutine owns them while suspended. `printers`
// is only a reference and has to outlive the printing.
QCoro::Task<> printCashReportFrom(QWidget* context, PosPrinters& printers, CashReport report,
                                  PosWorker worker) {
    const QPointer<QWidget> alive(context);
    // Worked out before the report is moved into the print call below, after which isOpen() could
    // no longer be relied on.
    const QString title =
        report.isOpen() ? QStringLiteral("Reporte de caja") : QStringLiteral("Cierre de caja");
    // Holds an exception until after the try block, so that success and failure both pass the same
    // check on the context.
    std::exception_ptr failure;
    PrintResult result;
    try {
        auto printing = printers.printCashReport(std::move(report), std::move(worker));
        result = co_await std::move(printing);
    } catch (...) {
        failure = std::current_exception();
    }
    // The context may have been destroyed or hidden during printing. The outcome is then dropped
    // without a message, failures included; the null test comes first because isVisible() needs a
    // living widget.
    if (!alive || !alive->isVisible()) {
        co_return;
    }
    if (failure) {
        showPosMessage(alive, describePosError(failure));
        co_return;
    }
    // Gives "Reporte de caja impreso" for a drawer that was open and "Cierre de caja impreso" for
    // a closed one.
    const QString label = title + QStringLiteral(" impreso");
    auto shown = showPrintResult(alive, std::move(result), title, label);
    co_await std::move(shown);
}

} // namespace tepali
