/*
 * Turns the raw sync figures into what the settings show: the list of problems, one short status
 * and the written times. All of it is computed from the arguments, with `now` passed in, so
 * nothing here reads a clock or keeps state.
 */
#include "apps/tepali_pos/settings/sync_state.h"

#include "apps/tepali_pos/common/format/time_format.h"

namespace tepali {

QStringList syncProblemsOf(const SyncState& state) {
    QStringList problems;
    // The order of this list is the order of the banners. Only the text is compared, so equal
    // errors from different steps become one.
    for (const std::optional<QString>& error : {state.configError, state.uploadError, state.opsError}) {
        if (error && !problems.contains(*error)) {
            problems.append(*error);
        }
    }
    // Only the reason makes a problem; the rejectedUploads count isn't read here.
    if (state.lastRejection) {
        problems.append(QStringLiteral("Motivo del rechazo: ") + *state.lastRejection);
    }
    return problems;
}

SettingsStatus syncStatusOf(const SyncState& state, const QDateTime& now) {
    if (state.refreshing) {
        return {QStringLiteral("Sincronizando…"), SettingsTone::neutral};
    }
    if (!syncProblemsOf(state).isEmpty()) {
        return {QStringLiteral("Hay un problema"), SettingsTone::problem};
    }
    if (state.pendingUploads > 0) {
        return {QString::number(state.pendingUploads) + QStringLiteral(" por subir"), SettingsTone::wait};
    }
    std::optional<QDateTime> latest;
    for (const std::optional<QDateTime>& time : {state.configSyncedAt, state.opsPulledAt, state.uploadedAt}) {
        // The newest time wins even if other steps never ran: 08:05, 09:15 and 09:01 give 09:15.
        if (time && (!latest || *time > *latest)) {
            latest = time;
        }
    }
    if (!latest) {
        return {QStringLiteral("Aún sin sincronizar"), SettingsTone::wait};
    }
    return {QStringLiteral("Al día · ") + shortTime(*latest, now), SettingsTone::ok};
}

QString shortTime(const QDateTime& time, const QDateTime& now) {
    // Both are turned to local time first, so a UTC value is judged by the local day.
    if (time.toLocalTime().date() == now.toLocalTime().date()) {
        return formatTime(time);
    }
    return formatShortDateTime(time);
}

QString formatSync(const std::optional<QDateTime>& time) {
    return time ? formatDateTime(*time) : QStringLiteral("Nunca");
}

} // namespace tepali
