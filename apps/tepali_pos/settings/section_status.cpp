/*
 * Turns the state of the model into the short texts and tones that the settings show.
 * sectionsFor() decides which sections exist and statusOf() hands each to its own reader, so a
 * caller can walk the first and ask the second for every entry. Nothing is kept here: a call reads
 * the model as it is, so callers ask again after a change.
 */
#include "apps/tepali_pos/settings/section_status.h"

#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"

namespace tepali {

namespace {

// The first match wins, and the order ranks the news: with 2 failed and 3 pending prints a live
// device tells only of the 2 failed. The demonstration skips the failed, kitchen and queue steps,
// so it tells just the number of printers or that there are none.
SettingsStatus printersStatus(const PosData& data) {
    const bool live = !data.business().isDemo();
    if (live && data.printers().failedPrints() > 0) {
        return {QString::number(data.printers().failedPrints()) + QStringLiteral(" sin imprimir"),
                SettingsTone::problem};
    }
    // Tested before the empty list, so a live device without printers reports the missing kitchen
    // printer as a problem, unless its kitchen output is `screen`; then it gets the neutral text
    // below.
    if (live && data.kitchen().kitchenOutput() != QStringLiteral("screen") &&
        !data.printers().kitchenPrinter()) {
        return {QStringLiteral("Falta la de cocina"), SettingsTone::problem};
    }
    const qsizetype count = data.printers().list().size();
    if (count == 0) {
        return {QStringLiteral("Sin impresoras"), SettingsTone::neutral};
    }
    if (live && data.printers().pendingPrints() > 0) {
        return {QString::number(data.printers().pendingPrints()) + QStringLiteral(" en cola"),
                SettingsTone::wait};
    }
    if (count == 1) {
        return {QStringLiteral("1 impresora"), SettingsTone::ok};
    }
    return {QString::number(count) + QStringLiteral(" impresoras"), SettingsTone::ok};
}

SettingsStatus deviceStatus(const PosData& data) {
    QString label = data.deviceNameOf(std::nullopt);
    if (const std::optional<QString> series = data.receiptSeries()) {
        label += QStringLiteral(" · ") + *series;
    }
    return {label, SettingsTone::neutral};
}

} // namespace

QList<SettingsSection> sectionsFor(const PosData& data) {
    QList<SettingsSection> sections{SettingsSection::device};
    // Asks whether there are figures at all, not what they say.
    if (data.business().syncFigures()) {
        sections.append(SettingsSection::sync);
    }
    if (data.kitchen().kitchenConnection().status != KitchenLinkStatus::notUsed) {
        sections.append(SettingsSection::kitchen);
    }
    sections.append(SettingsSection::printers);
    return sections;
}

SettingsStatus statusOf(SettingsSection section, const PosData& data) {
    switch (section) {
    case SettingsSection::device:
        return deviceStatus(data);
    case SettingsSection::sync:
        return syncStatusOf(syncStateOf(data.business()), data.clock()->now());
    case SettingsSection::kitchen:
        return kitchenStatusOf(data.kitchen().kitchenConnection().status);
    case SettingsSection::printers:
        return printersStatus(data);
    }
    // With no default branch above, the compiler can warn when a new section lacks its case; in a
    // release build, getting here is undefined behaviour.
    Q_UNREACHABLE();
}

SyncState syncStateOf(const PosBusiness& business) {
    // A model without figures yields a default-made state, so callers need not handle absence.
    return business.syncFigures().value_or(SyncState{});
}

SettingsStatus kitchenStatusOf(KitchenLinkStatus status) {
    switch (status) {
    case KitchenLinkStatus::notUsed:
        return {QStringLiteral("No se usa"), SettingsTone::neutral};
    case KitchenLinkStatus::noKey:
        return {QStringLiteral("Falta la configuración"), SettingsTone::wait};
    case KitchenLinkStatus::noKitchen:
        return {QStringLiteral("Sin Velkora vinculada"), SettingsTone::wait};
    case KitchenLinkStatus::searching:
        return {QStringLiteral("Buscando…"), SettingsTone::neutral};
    case KitchenLinkStatus::connected:
        return {QStringLiteral("Conectada"), SettingsTone::ok};
    case KitchenLinkStatus::unreachable:
        return {QStringLiteral("Sin conexión"), SettingsTone::problem};
    case KitchenLinkStatus::otherVersion:
        return {QStringLiteral("Otra versión"), SettingsTone::problem};
    }
    Q_UNREACHABLE();
}

QString kitchenState(const KitchenConnection& connection) {
    switch (connection.status) {
    case KitchenLinkStatus::notUsed:
        return QStringLiteral("El negocio usa impresora de cocina");
    case KitchenLinkStatus::noKey:
        return QStringLiteral("Falta descargar la configuración del negocio (con internet)");
    case KitchenLinkStatus::noKitchen:
        return QStringLiteral("Aún no hay un equipo con Velkora vinculado a este negocio");
    case KitchenLinkStatus::searching:
        return QStringLiteral("Buscando Velkora en el wifi…");
    case KitchenLinkStatus::connected:
        // The name of the other device may be missing even while connected; a fixed name then
        // completes the sentence.
        return QStringLiteral("Conectado a ") + connection.peerName.value_or(QStringLiteral("Velkora"));
    case KitchenLinkStatus::unreachable:
        return QStringLiteral("Sin conexión: las comandas esperan en este equipo y se envían solas");
    case KitchenLinkStatus::otherVersion:
        return QStringLiteral(
            "Velkora tiene otra versión: instala la misma versión en este POS y en Velkora. "
            "Mientras, las comandas esperan en este equipo");
    }
    Q_UNREACHABLE();
}

} // namespace tepali
