/*
 * Shows and manages the printers of this device. The changed signals of the business and of the
 * printers call redraw(), and build() fills the column from their current state: a summary of what
 * prints where, the receipt mode, the print queue, one card per printer and the add buttons.
 * Button handlers start coroutines: _add() and _chooseOrders() wait for a dialog, then hand the
 * change to PosPrinters through _run(), which reports the outcome. The handlers do not update the
 * cards themselves. Since the section can be destroyed during a wait, each coroutine holds a
 * QPointer to it and checks that before using it again.
 */
#include "apps/tepali_pos/settings/printers/printers_section.h"

#include <algorithm>
#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/common/flow_layout.h"
#include "apps/tepali_pos/common/pos_failure.h"
#include "apps/tepali_pos/common/pos_message.h"
#include "apps/tepali_pos/settings/printers/device_printer_dialogs.h"
#include "apps/tepali_pos/settings/printers/order_routing_dialog.h"
#include "apps/tepali_pos/settings/printers/printer_dialogs.h"
#include "apps/tepali_pos/settings/parts/settings_parts.h"
#include "tepali_core/base/ids.h"
#include "tepali_core/printing/kitchen_routing.h"
#include "tepali_ui/widgets/badge.h"
#include "tepali_ui/widgets/rounded_surface.h"
#include "tepali_ui/widgets/settings_cards.h"
#include "tepali_ui/widgets/settings_status.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

namespace {

/// The icon of a summary line and the gap after it; a routing line starts under the line's text.
constexpr int kSummaryIcon = 20;
// Serves both as the spacing of a summary row and in the indent of routeLine(), which keeps the
// two aligned.
constexpr int kSummaryGap = Space::s + Space::xxs;
// Compared with PosKitchen::kitchenOutput(). A value that is neither of these two is treated as
// display and paper together: orders print, and the display's categories are looked up.
const QString kScreenOutput = QStringLiteral("screen");
const QString kPrinterOutput = QStringLiteral("printer");

/// How the business's kitchen orders reach this device's printers.
struct KitchenMode {
    bool live = false;
    bool printsOrders = false;
    // True when orders print and at least two printers take them, so the summary has to list who
    // prints what.
    bool split = false;
    QList<PrinterConfig> orderPrinters;
    /// The kitchen display's categories, when the display takes part in the routing.
    std::optional<QStringList> screenSet;
    // Read whatever the output is, so it can be set while nothing prints; check printsOrders
    // first.
    std::optional<PrinterConfig> kitchen;
};

// Gathers the routing state once so that summaryCard() can choose its texts from it. A demo
// business is not live, which leaves printsOrders and split false and screenSet empty.
KitchenMode kitchenModeOf(const PosBusiness& business, const PosKitchen& kitchen,
                          const PosPrinters& printers) {
    KitchenMode mode;
    mode.live = !business.isDemo();
    const QString output = kitchen.kitchenOutput();
    mode.printsOrders = mode.live && output != kScreenOutput;
    mode.orderPrinters = KitchenRouting::orderPrinters(printers.list());
    mode.split = mode.printsOrders && mode.orderPrinters.size() >= 2;
    if (mode.live && output != kScreenOutput && output != kPrinterOutput) {
        mode.screenSet = printers.paperScreenCategories();
    }
    mode.kitchen = printers.kitchenPrinter();
    return mode;
}

QString quoted(const QString& name) {
    return QStringLiteral("«") + name + QStringLiteral("»");
}

QString quotedNames(const QList<PrinterConfig>& printers) {
    QStringList names;
    for (const PrinterConfig& printer : printers) {
        names.append(quoted(printer.name()));
    }
    // The separator is the same between all names: three printers read «A» y «B» y «C».
    return names.join(QStringLiteral(" y "));
}

/// The names of the categories among `ids`, in catalogue order.
QString _names(const QList<ProductCategory>& categories, const QStringList& ids) {
    QStringList names;
    for (const ProductCategory& category : categories) {
        if (ids.contains(category.id())) {
            names.append(category.name());
        }
    }
    // Ids missing from the catalogue are skipped without notice. The fallback appears only when no
    // id matched, which includes an empty list, so the line never ends up blank.
    return names.isEmpty() ? QStringLiteral("categorías que ya no están en la carta")
                           : names.join(QStringLiteral(", "));
}

/// Each category, in catalogue order, followed by `joiner` and the printers that list it.
QString categoryPrinters(const QList<ProductCategory>& categories, const QList<CategoryPrinters>& byCategory,
                         const QString& joiner) {
    // Walking the catalogue on the outside fixes the order of the result and drops entries whose
    // category is no longer there. With the joiner " en ", a category Bebidas listed by Barra and
    // Caja gives "Bebidas en «Barra» y «Caja»". No match gives an empty string, which callers test
    // for.
    QStringList parts;
    for (const ProductCategory& category : categories) {
        for (const CategoryPrinters& entry : byCategory) {
            if (entry.categoryId == category.id()) {
                parts.append(category.name() + joiner + quotedNames(entry.printers));
            }
        }
    }
    return parts.join(QStringLiteral("; "));
}

QString _alsoPrinted(const QList<ProductCategory>& categories, const QList<CategoryPrinters>& byCategory) {
    return categoryPrinters(categories, byCategory, QStringLiteral(" en "));
}

// The category ids in the order given, the form in which KitchenRouting::uncovered() and
// KitchenRouting::repeated() are asked about the catalogue.
QStringList printerIdsOf(const QList<ProductCategory>& categories) {
    QStringList ids;
    for (const ProductCategory& category : categories) {
        ids.append(category.id());
    }
    return ids;
}

/// One summary line: an icon, then the text in the tone's colour; the icon is red only for a
/// problem, else grey.
QWidget* summaryLine(TepaliIcon icon, const QString& text, Tone tone, const QString& key = {}) {
    auto* line = new QWidget;
    line->setObjectName(key);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, Space::xxs, 0, Space::xxs);
    row->setSpacing(kSummaryGap);
    const QRgb iconTone = tone == Tone::danger ? TepaliColors::kDanger : TepaliColors::kMuted;
    row->addWidget(new IconView(icon, kSummaryIcon, QColor::fromRgba(iconTone)), 0, Qt::AlignTop);
    // The text label gets its own object name derived from the line's key, so that both can be
    // found separately. Without a key both stay unnamed.
    row->addWidget(label(text, TextRole::bodySemi, tone,
                         key.isEmpty() ? QString() : key + QStringLiteral("-texto"), kSettingsText),
                   1);
    return line;
}

/// A routing line under the kitchen line: "↳ heading: text".
QWidget* routeLine(const QString& heading, const QString& text, const QString& key) {
    // Created empty so that the rich text format is set before any content arrives.
    QLabel* route = label(QString(), TextRole::bodyMedium, Tone::neutral, key, kSettingsText);
    route->setTextFormat(Qt::RichText);
    // Printer and category names are free text, so both parts are escaped; otherwise a name
    // containing < or & would be read as markup.
    route->setText(QStringLiteral("↳ <b>") + heading.toHtmlEscaped() + QStringLiteral(":</b> ") +
                   text.toHtmlEscaped());
    // The plain text again, without the arrow, the tags or the escapes, for screen readers.
    route->setAccessibleName(heading + QStringLiteral(": ") + text);
    route->setContentsMargins(kSummaryIcon + kSummaryGap, 0, 0, 0);
    return route;
}

QWidget* warningBox(const QString& text, const QString& key) {
    auto* box = new RoundedSurface(QColor::fromRgba(TepaliColors::kWarningTint), Radius::sm);
    box->setObjectName(key);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(Space::m, Space::s + Space::xxs, Space::m, Space::s + Space::xxs);
    row->setSpacing(Space::s);
    row->addWidget(new IconView(TepaliIcon::error, 18, QColor::fromRgba(TepaliColors::kWarningInk)), 0,
                   Qt::AlignTop);
    row->addWidget(
        label(text, TextRole::noteSemi, Tone::warning, key + QStringLiteral("-texto"), kSettingsText), 1);
    return box;
}

QString paperLabel(PaperWidth width) {
    return width == PaperWidth::mm58 ? QStringLiteral("57/58 mm") : QStringLiteral("80 mm");
}

QString codePageLabel(PrinterCodePage codePage) {
    return codePage == PrinterCodePage::cp850 ? QStringLiteral("Con tildes (página 850)")
                                              : QStringLiteral("Sin tildes");
}

TepaliIcon connectionIcon(PrinterConnection connection) {
    switch (connection) {
    case PrinterConnection::network:
        return TepaliIcon::wifi;
    case PrinterConnection::bluetooth:
        return TepaliIcon::bluetooth;
    case PrinterConnection::windows:
        return TepaliIcon::usb;
    }
    // There is no default case, so the compiler can warn when a connection kind is added. A value
    // outside the three cases is undefined behaviour here.
    Q_UNREACHABLE();
}

// Tells whether orders would still have another printer besides the one with this id. That printer
// does not need to be in the list, so _add() can ask before a new one is saved.
bool hasOrderPrinterOtherThan(const QList<PrinterConfig>& printers, const QString& id) {
    for (const PrinterConfig& printer : KitchenRouting::orderPrinters(printers)) {
        if (printer.id() != id) {
            return true;
        }
    }
    return false;
}

} // namespace

// Business, printers and kitchen are kept as references and must outlive the section; the worker
// is held by value. The first redraw() comes after all members are set, because drawing reads
// them.
PrintersSection::PrintersSection(PosBusiness& business, PosPrinters& printers, const PosKitchen& kitchen,
                                 PosWorker worker, QWidget* parent)
    : LiveSection(parent)
    , m_business(business)
    , m_printers(printers)
    , m_kitchen(kitchen)
    , m_worker(std::move(worker)) {
    connect(&m_business, &PosBusiness::changed, this, &PrintersSection::redraw);
    connect(&m_printers, &PosPrinters::changed, this, &PrintersSection::redraw);
    setObjectName(QStringLiteral("seccion-impresoras"));
    redraw();
}

// Decides which controls are offered: adding, changing, removing, roles and the receipt mode. The
// test print and the retry button do not depend on it. Changes also pass m_worker on to
// PosPrinters.
bool PrintersSection::_canManage() const {
    return m_worker.can(Permission::printersManage);
}

void PrintersSection::build(QVBoxLayout* column) {
    column->addWidget(summaryCard());
    column->addWidget(receiptModeCard());
    const int pending = m_printers.pendingPrints();
    const int failed = m_printers.failedPrints();
    // The queue banner needs a live business and at least one waiting or failed print. With 3
    // waiting and 1 failed it reads "En cola: 3 · Sin imprimir: 1", and the single failure is
    // enough for the problem tone.
    if (!m_business.isDemo() && (pending > 0 || failed > 0)) {
        QStringList parts;
        if (pending > 0) {
            parts.append(QStringLiteral("En cola: ") + QString::number(pending));
        }
        if (failed > 0) {
            parts.append(QStringLiteral("Sin imprimir: ") + QString::number(failed));
        }
        QPushButton* retry =
            settingsButton(QStringLiteral("Reintentar"), QStringLiteral("reintentar-impresion"),
                           ButtonVariant::outlined, TepaliIcon::refresh);
        // The task returned by _run() can be dropped here and in the other handlers: a QCoro
        // coroutine starts at once and keeps running without its Task object.
        connect(retry, &QPushButton::clicked, this,
                [this] { _run(m_printers.retryPrints(), QStringLiteral("Reintentando la impresión")); });
        auto* banner = new SettingsBanner(parts.join(QStringLiteral(" · ")),
                                          failed > 0 ? SettingsTone::problem : SettingsTone::wait, retry);
        banner->setObjectName(QStringLiteral("cola-impresion"));
        column->addWidget(banner);
    }
    column->addWidget(label(QStringLiteral("Impresoras de este equipo"), TextRole::figureSmall, Tone::neutral,
                            {}, kSettingsText));
    if (m_printers.list().isEmpty()) {
        column->addWidget(emptyListCard());
    }
    for (const PrinterConfig& printer : m_printers.list()) {
        column->addWidget(printerCard(printer));
    }
    if (_canManage()) {
        column->addWidget(addButtons());
    }
}

// Describes the routing in words. The kitchen line comes first, then the routing lines and
// warnings that belong to it, then receipts and the cash drawer. It only reads state; the problems
// it points out are solved through the printer cards.
QWidget* PrintersSection::summaryCard() const {
    const KitchenMode mode = kitchenModeOf(m_business, m_kitchen, m_printers);
    const QList<ProductCategory> categories = m_business.categories();
    auto* body = new QWidget;
    auto* lines = new QVBoxLayout(body);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(Space::s);

    QString kitchenText;
    Tone kitchenTone = Tone::neutral;
    // The order of these tests matters. Orders that do not print, which includes a demo business,
    // are settled first; a missing kitchen printer comes next, because the last two texts read its
    // name. Only a missing kitchen printer is shown as a problem.
    if (!mode.printsOrders) {
        kitchenText = QStringLiteral("El negocio usa la pantalla de cocina: las comandas no se imprimen (se "
                                     "cambia en el Back Office)");
    } else if (!mode.kitchen) {
        kitchenText = QStringLiteral("El negocio imprime las comandas: agrega aquí la impresora de cocina");
        kitchenTone = Tone::danger;
    } else if (mode.split) {
        kitchenText = QStringLiteral("Las comandas se reparten por categoría:");
    } else if (!mode.screenSet) {
        kitchenText = QStringLiteral("Todas las comandas de este equipo se imprimen en ") +
                      quoted(mode.kitchen->name());
    } else {
        kitchenText = QStringLiteral("Las comandas se imprimen en ") + quoted(mode.kitchen->name()) +
                      QStringLiteral(", menos lo que muestra la pantalla de cocina:");
    }
    lines->addWidget(
        summaryLine(TepaliIcon::restaurantMenu, kitchenText, kitchenTone, QStringLiteral("estado-comandas")));

    // Built before the branches because its place depends on them: after the printers' lines when
    // orders are split, directly under the kitchen line otherwise. Until one of the two adds it to
    // the layout it has no parent, so a new path through here must add it too.
    QWidget* screenRoute = nullptr;
    if (mode.screenSet && mode.kitchen) {
        // Categories shown on the display that some printer lists as well. If Bebidas is also
        // printed by Barra, the line ends in "(no se imprime, salvo Bebidas en «Barra»)"; with
        // none it ends in "(no se imprime)".
        const QString also =
            _alsoPrinted(categories, KitchenRouting::printedFromScreen(mode.screenSet, m_printers.list()));
        const QString ending = also.isEmpty() ? QStringLiteral(" (no se imprime)")
                                              : QStringLiteral(" (no se imprime, salvo ") + also + u')';
        screenRoute =
            routeLine(QStringLiteral("Pantalla de cocina"), _names(categories, *mode.screenSet) + ending,
                      QStringLiteral("reparto-pantalla"));
    }
    if (mode.split) {
        QList<PrinterConfig> catchAll;
        for (const PrinterConfig& printer : mode.orderPrinters) {
            // A printer without a category list takes everything that no other printer claims. An
            // empty optional is therefore the opposite of an empty list.
            const bool everything = !printer.categories().has_value();
            if (everything) {
                catchAll.append(printer);
            }
            lines->addWidget(routeLine(printer.name(),
                                       everything ? QStringLiteral("Todo lo demás")
                                                  : _names(categories, *printer.categories()),
                                       QStringLiteral("reparto-") + printer.id()));
        }
        if (screenRoute) {
            lines->addWidget(screenRoute);
        }
        // Two printers without a list both print the unclaimed categories, so those orders come
        // out twice. One such printer is the normal arrangement and gets no warning.
        if (catchAll.size() >= 2) {
            lines->addWidget(warningBox(
                quotedNames(catchAll) +
                    QStringLiteral(
                        " imprimen todo lo demás: lo que no tenga otra impresora sale repetido. Elige "
                        "las categorías de una de ellas en «Comandas»."),
                QStringLiteral("aviso-todo-lo-demas")));
        }
        // Categories that no order printer would take, with the display's set passed along so that
        // it counts in the answer.
        const QStringList uncovered =
            KitchenRouting::uncovered(printerIdsOf(categories), m_printers.list(), mode.screenSet);
        // The list has a first element here, since split requires at least two order printers.
        const QString first = quoted(mode.orderPrinters.first().name());
        // One category and several need different Spanish verb forms, so the sentence exists
        // twice. Both use the same key because at most one of them is shown.
        if (uncovered.size() == 1) {
            lines->addWidget(warningBox(
                _names(categories, uncovered) + QStringLiteral(" no tiene impresora: sale en ") + first +
                    QStringLiteral(". Márcala en una impresora o deja una con «Todo lo "
                                   "demás»."),
                QStringLiteral("aviso-sin-impresora")));
        } else if (uncovered.size() > 1) {
            lines->addWidget(warningBox(
                _names(categories, uncovered) + QStringLiteral(" no tienen impresora: salen en ") + first +
                    QStringLiteral(". Márcalas en una impresora o deja una con «Todo lo "
                                   "demás»."),
                QStringLiteral("aviso-sin-impresora")));
        }
        // Categories that come out on more than one printer, as in "Pizzas sale en «Cocina» y
        // «Barra»: sale repetido…". This is a notice rather than an error, as the user may want a
        // paper at each place.
        const QString repeated = categoryPrinters(
            categories, KitchenRouting::repeated(printerIdsOf(categories), m_printers.list()),
            QStringLiteral(" sale en "));
        if (!repeated.isEmpty()) {
            lines->addWidget(
                warningBox(repeated + QStringLiteral(": sale repetido, un papel en cada una. Si no lo "
                                                     "quieres así, quítala de una en «Comandas»."),
                           QStringLiteral("aviso-repetidas")));
        }
    } else if (screenRoute) {
        lines->addWidget(screenRoute);
    }

    const std::optional<PrinterConfig> receipts = m_printers.receiptPrinter();
    lines->addWidget(
        receipts
            ? summaryLine(TepaliIcon::receipt,
                          QStringLiteral("Las precuentas y los recibos salen en ") + quoted(receipts->name()),
                          Tone::neutral, QStringLiteral("estado-recibos"))
            : summaryLine(TepaliIcon::receipt,
                          QStringLiteral("Para imprimir precuentas y recibos, agrega una impresora"),
                          Tone::muted, QStringLiteral("estado-recibos")));
    // With no printers at all this line is left out, because its hint sends the user to the
    // «Cambiar» button of a printer card.
    if (!m_printers.list().isEmpty()) {
        const std::optional<PrinterConfig> drawer = m_printers.drawerPrinter();
        lines->addWidget(
            drawer
                ? summaryLine(TepaliIcon::tray,
                              QStringLiteral("La gaveta de dinero va conectada a ") + quoted(drawer->name()) +
                                  QStringLiteral(": se abre sola al cobrar en efectivo y con «Abrir gaveta»"),
                              Tone::neutral, QStringLiteral("estado-gaveta"))
                : summaryLine(
                      TepaliIcon::tray,
                      QStringLiteral("Sin gaveta de dinero: si el cajón del dinero va conectado a una "
                                     "impresora, actívalo en esa impresora («Cambiar»)"),
                      Tone::muted, QStringLiteral("estado-gaveta")));
    }
    return settingsCard(QStringLiteral("Qué imprime este equipo"), TepaliIcon::printer, body);
}

// One chip per receipt mode, with the current one checked and a sentence below that explains it.
// Workers who may not manage printers see the chips disabled, so they can still read the setting.
QWidget* PrintersSection::receiptModeCard() {
    const ReceiptPrintMode current = m_printers.receiptPrintMode();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Space::s + Space::xxs);
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(8, chips);
    for (const ReceiptPrintMode mode :
         {ReceiptPrintMode::always, ReceiptPrintMode::ask, ReceiptPrintMode::never}) {
        QPushButton* chip =
            settingsButton(labelOf(mode), QStringLiteral("modo-recibo-") + codeOf(mode), ButtonVariant::chip);
        chip->setCheckable(true);
        chip->setChecked(mode == current);
        chip->setEnabled(_canManage());
        connect(chip, &QPushButton::clicked, this, [this, chip, mode, current] {
            // A click has already flipped the checkable chip by itself. This puts it back to the
            // mode that was in force when the card was built, so a failed save does not leave the
            // wrong chip checked. A successful one shows up when the printers' changed signal
            // redraws the section.
            chip->setChecked(mode == current);
            _run(m_printers.setReceiptPrintMode(mode, m_worker), std::nullopt);
        });
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    QString explanation;
    // Explains the stored mode, not the chip just clicked, so chip and sentence agree until the
    // next redraw.
    switch (current) {
    case ReceiptPrintMode::always:
        explanation = QStringLiteral("Cada cobro imprime su recibo.");
        break;
    case ReceiptPrintMode::ask:
        explanation = QStringLiteral("Al cobrar se elige con «Imprimir recibo».");
        break;
    case ReceiptPrintMode::never:
        explanation = QStringLiteral("No se imprime al cobrar; se puede reimprimir desde Recibos.");
        break;
    }
    column->addWidget(label(explanation, TextRole::note, Tone::muted,
                            QStringLiteral("explicacion-modo-recibo"), kSettingsText));
    return new SettingsCard(QStringLiteral("Recibo al cobrar"), TepaliIcon::pointOfSale, body);
}

// The text follows what the reader can do next. Without the permission it points to the
// administrator, since no add buttons are drawn. A demo business skips the Windows wording and
// gets the Bluetooth one, matching the buttons that addButtons() offers it.
QWidget* PrintersSection::emptyListCard() const {
    QString text;
    if (!_canManage()) {
        text = QStringLiteral("Las impresoras las agrega el administrador.");
    } else if (!m_business.isDemo() && m_printers.supportsWindowsPrinters()) {
        text =
            QStringLiteral("Aún no hay impresoras en este equipo: agrega la ticketera instalada en Windows "
                           "(USB) o una de red (wifi o cable).");
    } else if (m_business.isDemo() || m_printers.supportsBluetoothPrinters()) {
        text = QStringLiteral("Aún no hay impresoras en este equipo: agrega una de red (wifi o cable) o "
                              "Bluetooth.");
    } else {
        text = QStringLiteral("Aún no hay impresoras en este equipo: agrega una de red (wifi o cable).");
    }
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Space::m);
    row->addWidget(iconTile(TepaliIcon::printerOff, QColor::fromRgba(TepaliColors::kMuted),
                            QColor::fromRgba(TepaliColors::kSoftFill), 40));
    row->addWidget(
        label(text, TextRole::bodyMedium, Tone::muted, QStringLiteral("sin-impresoras"), kSettingsText), 1);
    return new SettingsCard(std::nullopt, std::nullopt, body);
}

// Draws one printer with its roles as badges, its technical details and its actions. Roles are
// found by comparing ids with the printers that PosPrinters and KitchenRouting pick, not by
// reading the printer's own flags.
QWidget* PrintersSection::printerCard(const PrinterConfig& printer) {
    const QList<PrinterConfig> orderPrinters = KitchenRouting::orderPrinters(m_printers.list());
    const std::optional<PrinterConfig> receipts = m_printers.receiptPrinter();
    const std::optional<PrinterConfig> drawer = m_printers.drawerPrinter();
    const bool isReceipt = receipts && receipts->id() == printer.id();
    const bool hasDrawer = drawer && drawer->id() == printer.id();
    // Stays empty when this printer takes no orders. Besides the badge, it decides whether the
    // button below reads "Comandas" or "Usar para comandas".
    std::optional<QString> route;
    const bool ordersHere = std::any_of(orderPrinters.cbegin(), orderPrinters.cend(),
                                        [&](const PrinterConfig& p) { return p.id() == printer.id(); });
    if (ordersHere) {
        // The only order printer gets everything, so this is tested before its own category list,
        // which has no effect on the text while it is alone.
        if (orderPrinters.size() == 1) {
            route = QStringLiteral("Todas las comandas");
        } else if (!printer.categories()) {
            route = QStringLiteral("Comandas: todo lo demás");
        } else {
            route = QStringLiteral("Comandas: ") + _names(m_business.categories(), *printer.categories());
        }
    }

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("impresora-") + printer.id());
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Space::m);
    row->addWidget(iconTile(connectionIcon(printer.connection()),
                            QColor::fromRgba(TepaliColors::kBrandPurple),
                            QColor::fromRgba(TepaliColors::kSoftFill), 40),
                   0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(Space::xs + Space::xxs);
    column->addWidget(label(printer.name(), TextRole::titleMediumHeavy, Tone::neutral,
                            QStringLiteral("nombre-de-") + printer.id(), kSettingsText));
    // Kept without a parent until it is known whether there is a badge to show. It then joins the
    // column, or is deleted by hand because nothing else owns it.
    auto* badges = new QWidget;
    auto* badgeFlow = new FlowLayout(6, badges);
    const auto addBadge = [&](const QString& text, const QString& key) {
        auto* badge = new TepaliBadge(text, QColor::fromRgba(TepaliColors::kSoftFill),
                                      QColor::fromRgba(TepaliColors::kInk));
        badge->setObjectName(key);
        badge->setAccessibleName(text);
        badgeFlow->addWidget(badge);
    };
    if (route) {
        addBadge(*route, QStringLiteral("comandas-de-") + printer.id());
    }
    if (isReceipt) {
        addBadge(QStringLiteral("Precuentas y recibos"), QStringLiteral("recibos-de-") + printer.id());
    }
    if (hasDrawer) {
        addBadge(QStringLiteral("Gaveta de dinero"), QStringLiteral("gaveta-de-") + printer.id());
    }
    if (badgeFlow->count() > 0) {
        column->addWidget(badges);
    } else {
        delete badges;
    }
    QStringList detail{printer.address(), paperLabel(printer.width()), codePageLabel(printer.codePage())};
    // Only the lack of a cutter is mentioned; a printer that cuts shows just address, paper and
    // character set.
    if (!printer.cut()) {
        detail.append(QStringLiteral("sin cortador"));
    }
    column->addWidget(label(detail.join(QStringLiteral(" · ")), TextRole::note, Tone::muted,
                            QStringLiteral("detalle-de-") + printer.id(), kSettingsText));

    auto* actions = new QWidget;
    auto* actionFlow = new FlowLayout(4, actions);
    QPushButton* test =
        settingsButton(QStringLiteral("Imprimir prueba"), QStringLiteral("probar-") + printer.id(),
                       ButtonVariant::text, TepaliIcon::printer);
    // The printer is captured by value. The parameter is a reference into a list that may be gone
    // or changed by the time of the click.
    connect(test, &QPushButton::clicked, this, [this, printer] {
        _run(m_printers.testPrinter(printer),
             QStringLiteral("Se envió la hoja de prueba a ") + quoted(printer.name()));
    });
    actionFlow->addWidget(test);
    if (_canManage()) {
        QPushButton* orders = settingsButton(
            route ? QStringLiteral("Comandas") : QStringLiteral("Usar para comandas"),
            QStringLiteral("comandas-") + printer.id(), ButtonVariant::text, TepaliIcon::restaurantMenu);
        connect(orders, &QPushButton::clicked, this, [this, printer] { _chooseOrders(printer); });
        actionFlow->addWidget(orders);
        // Receipts have one printer at a time, so the card that already has the role gets no
        // button. The role moves when another printer takes it.
        if (!isReceipt) {
            QPushButton* forReceipts =
                settingsButton(QStringLiteral("Usar para precuentas y recibos"),
                               QStringLiteral("usar-para-recibos-") + printer.id(), ButtonVariant::text);
            connect(forReceipts, &QPushButton::clicked, this, [this, id = printer.id()] {
                _run(m_printers.setReceiptPrinter(id, m_worker), std::nullopt);
            });
            actionFlow->addWidget(forReceipts);
        }
        QPushButton* edit =
            settingsButton(QStringLiteral("Cambiar"), QStringLiteral("cambiar-") + printer.id(),
                           ButtonVariant::text, TepaliIcon::edit);
        // Passing the printer makes _add() edit it instead of creating one; its connection kind
        // cannot change on this path.
        connect(edit, &QPushButton::clicked, this, [this, printer] { _add(printer, printer.connection()); });
        actionFlow->addWidget(edit);
        QPushButton* remove =
            settingsButton(QStringLiteral("Quitar"), QStringLiteral("quitar-") + printer.id(),
                           ButtonVariant::text, TepaliIcon::close);
        // The captured copy still supplies the name for the message, although the printer is being
        // taken off the list.
        connect(remove, &QPushButton::clicked, this, [this, printer] {
            _run(m_printers.removePrinter(printer.id(), m_worker),
                 QStringLiteral("Se quitó ") + quoted(printer.name()) + QStringLiteral(" de este equipo"));
        });
        actionFlow->addWidget(remove);
    }
    column->addWidget(actions);
    row->addLayout(column, 1);
    return new SettingsCard(std::nullopt, std::nullopt, body);
}

// A network printer can be added everywhere. The Windows button needs a live business with support
// for it, while the Bluetooth button also appears in a demo without support.
QWidget* PrintersSection::addButtons() {
    auto* buttons = new QWidget;
    auto* flow = new FlowLayout(8, buttons);
    if (!m_business.isDemo() && m_printers.supportsWindowsPrinters()) {
        QPushButton* windows = settingsButton(QStringLiteral("Agregar impresora de Windows (USB)"),
                                              QStringLiteral("agregar-impresora-windows"),
                                              ButtonVariant::outlined, TepaliIcon::usb);
        connect(windows, &QPushButton::clicked, this,
                [this] { _add(std::nullopt, PrinterConnection::windows); });
        flow->addWidget(windows);
    }
    QPushButton* network =
        settingsButton(QStringLiteral("Agregar impresora de red"), QStringLiteral("agregar-impresora-red"),
                       ButtonVariant::outlined, TepaliIcon::wifi);
    // Passes no kind and so relies on the default argument of _add().
    connect(network, &QPushButton::clicked, this, [this] { _add(std::nullopt); });
    flow->addWidget(network);
    if (m_business.isDemo() || m_printers.supportsBluetoothPrinters()) {
        QPushButton* bluetooth = settingsButton(QStringLiteral("Agregar impresora Bluetooth"),
                                                QStringLiteral("agregar-impresora-bluetooth"),
                                                ButtonVariant::outlined, TepaliIcon::bluetooth);
        connect(bluetooth, &QPushButton::clicked, this,
                [this] { _add(std::nullopt, PrinterConnection::bluetooth); });
        flow->addWidget(bluetooth);
    }
    return buttons;
}

// Common end of every change: waits for the action, then shows its failure, or the done text if
// there is one. Without a done text success is silent. The result is true when the action did not
// fail, even if the section has gone meanwhile and no message could be shown.
QCoro::Task<bool> PrintersSection::_run(QCoro::Task<> action, std::optional<QString> done) {
    QPointer<PrintersSection> alive(this);
    auto running = failureOf(std::move(action));
    // The section can be destroyed while this waits, so from here on it is reached only through
    // alive. The failure text is a local of the coroutine and stays valid for the result.
    const std::optional<QString> failure = co_await std::move(running);
    if (alive) {
        if (failure) {
            showPosMessage(alive, *failure);
        } else if (done) {
            showPosMessage(alive, *done);
        }
    }
    co_return !failure.has_value();
}

// Adds a printer, or edits one when current is given. It asks in the dialog for the connection
// kind, saves the answer and, for some new printers, goes on to the order routing dialog.
QCoro::Task<> PrintersSection::_add(std::optional<PrinterConfig> current, PrinterConnection kind) {
    QPointer<PrintersSection> alive(this);
    const PrinterConnection connection = current ? current->connection() : kind;
    // An edited printer keeps its id, so saving concerns the same entry; a new one gets a fresh id
    // before the dialog opens.
    const QString id = current ? current->id() : newUuidV7();
    // Taken before the dialog and true only for an empty list. Editing the sole printer is
    // therefore not a first printer, and its roles can be changed.
    const bool isFirst = m_printers.list().isEmpty();
    // A local reference lets the dialogs' lookups and the code after each wait reach the printers
    // without going through the section.
    PosPrinters& printers = m_printers;
    std::optional<PrinterConfig> answer;
    switch (connection) {
    case PrinterConnection::windows: {
        auto* dialog = new WindowsPrinterDialog(this, id, current, isFirst,
                                                [&printers] { return printers.installedWindowsPrinters(); });
        auto shown = awaitDialog(dialog);
        answer = co_await std::move(shown);
        break;
    }
    case PrinterConnection::bluetooth: {
        auto* dialog = new BluetoothPrinterDialog(this, id, current, isFirst,
                                                  [&printers] { return printers.pairedBluetoothPrinters(); });
        auto shown = awaitDialog(dialog);
        answer = co_await std::move(shown);
        break;
    }
    case PrinterConnection::network: {
        auto* dialog = new PrinterDialog(this, id, current, isFirst);
        auto shown = awaitDialog(dialog);
        answer = co_await std::move(shown);
        break;
    }
    }
    // No answer means the dialog was closed without saving. The section is checked as well,
    // because m_worker and _run() below belong to it.
    if (!answer || !alive) {
        co_return;
    }
    const PrinterConfig saved = *answer;
    // Asked before saving, with the printer's own id left out, so it tells whether some other
    // printer was already taking orders.
    const bool another = hasOrderPrinterOtherThan(printers.list(), saved.id());
    const QString done = QStringLiteral("Impresora ") + quoted(saved.name()) +
                         QStringLiteral(" guardada. Prueba que imprima.");
    auto saving = _run(printers.savePrinter(saved, m_worker), done);
    const bool stored = co_await std::move(saving);
    // Goes on only for a newly added printer that was stored, takes orders and joins another order
    // printer. If Cocina already prints orders and Barra is added with them too, the user is asked
    // right away how to divide the categories. Edits stop here, as does a section that was
    // destroyed during the save.
    if (!stored || current || !saved.isDefault() || !another || !alive) {
        co_return;
    }
    // Looks the printer up again so that the routing dialog starts from the stored entry rather
    // than from the dialog's answer. If it is no longer in the list, nothing more happens.
    for (const PrinterConfig& printer : printers.list()) {
        if (printer.id() == saved.id()) {
            auto choosing = _chooseOrders(printer);
            co_await std::move(choosing);
            // Leaves the loop for good: the list may have changed during the wait, so iteration
            // must not continue.
            co_return;
        }
    }
}

// Asks which orders a printer takes and saves the choice. The printer comes by value because the
// coroutine keeps using it after the dialog, when the card and the handler that started it may be
// gone.
QCoro::Task<> PrintersSection::_chooseOrders(PrinterConfig printer) {
    QPointer<PrintersSection> alive(this);
    const PosBusiness& business = m_business;
    PosPrinters& printers = m_printers;
    // The last argument is true when no other printer takes orders, so the dialog knows this one
    // would be alone.
    auto* dialog = new OrderRoutingDialog(this, printer, business.categories(),
                                          !hasOrderPrinterOtherThan(printers.list(), printer.id()));
    auto shown = awaitDialog(dialog);
    const std::optional<OrderRouting> routing = co_await std::move(shown);
    if (!routing || !alive) {
        co_return;
    }
    const QString name = quoted(printer.name());
    QString done;
    // prints is tested first, because without orders the categories have no meaning. After that an
    // empty optional stands for everything else, and a list for just those categories. The same
    // pair of values goes to setPrinterOrders(), so message and stored setting agree.
    if (!routing->prints) {
        done = name + QStringLiteral(" ya no imprime comandas");
    } else if (!routing->categories) {
        done = name + QStringLiteral(" imprime todo lo demás");
    } else {
        done = name + QStringLiteral(" imprime solo: ") + _names(business.categories(), *routing->categories);
    }
    auto applying =
        _run(printers.setPrinterOrders(printer.id(), routing->categories, routing->prints, m_worker), done);
    co_await std::move(applying);
}

} // namespace tepali
