/*
 * Plays the server side of the sync in memory: pushed operations go into one numbered log, and
 * pulls read it back in pages filtered by business. Both functions first map the calling user to
 * its registered device, whose id and business then decide what may be stored or read. The log,
 * the registered devices and the test rules live in one State shared with the installed handlers,
 * so a rule set later applies to the next call. A device must be added before its user calls.
 */
#include "tepali_data/sync/testing/fake_sync_server.h"

#include <algorithm>

#include <QHash>
#include <QSet>

#include "tepali_core/base/json_fields.h"
#include "tepali_data/testing/fake_backend.h"

namespace tepali::test {

struct FakeSyncServer::State {
    struct Device {
        QString id;
        QString businessId;
    };

    QHash<QString, Device> devicesByUser;
    QList<LoggedOperation> log;
    // Holds operation ids across all businesses, filled by push alone. Rows stored through append
    // are not entered here.
    QSet<QString> loggedIds;
    RefusalRule refusal;
    RefusalRule poison;
    Json config;
    qint64 lastSeq = 0;
    qint64 pageSize = 1000;

    // An unknown or empty user ends the call with a 403 refusal. The reference points into the
    // hash, so it must not be kept across a later addDevice.
    const Device& caller(const FakeCall& call) const {
        const auto sender = devicesByUser.constFind(call.userId);
        if (call.userId.isEmpty() || sender == devicesByUser.constEnd()) {
            throw restRefusal(403, QStringLiteral("42501"), QStringLiteral("Este equipo no está vinculado"));
        }
        return *sender;
    }

    qint64 append(const QString& businessId, const QString& deviceId, const QString& entity, Json row) {
        // Braced initialisation runs left to right, so the id is read from the row before the row
        // is moved away. The logged id is therefore the row's own id, while push logs the
        // operation's id.
        LoggedOperation logged{++lastSeq,  optionalText(row, "id").value_or(QString()),
                               businessId, deviceId,
                               entity,     std::move(row)};
        log << std::move(logged);
        return lastSeq;
    }

    // Each operation of the call is judged on its own; the verdicts are the answer.
    Json push(const FakeCall& call) {
        const Device& sender = caller(call);
        Json accepted = Json::array();
        Json rejected = Json::object();
        const Json ops = call.params.value("ops", Json::array());
        // Poison is tried on the whole batch before anything is stored. If the third of three
        // operations is poisoned, the first two are not logged either, as in a rolled-back
        // transaction.
        for (const Json& op : ops) {
            if (const std::optional<QString> raised = poison ? poison(op) : std::nullopt) {
                throw restRefusal(400, QStringLiteral("P0001"), *raised);
            }
        }
        for (const Json& op : ops) {
            const std::optional<QString> opId = optionalText(op, "id");
            // Without a text id there is no key to report a verdict under, so the operation
            // appears in neither list.
            if (!opId) {
                continue;
            }
            const std::string key = opId->toStdString();
            const Json payload = op.value("payload", Json());
            std::optional<QString> refused;
            // An empty optional differs from any string, so an operation lacking its device id is
            // refused too. The payload's business gets the same treatment, and the custom refusal
            // rule is asked only once both checks have passed.
            if (optionalText(op, "device_id") != sender.id) {
                refused = QStringLiteral("La operación es de otro equipo");
            } else if (!payload.is_object() || optionalText(payload, "business_id") != sender.businessId) {
                refused = QStringLiteral("La operación es de otro negocio");
            } else if (refusal) {
                refused = refusal(op);
            }
            // A refused id is not remembered, so the same operation can still be accepted in a
            // later call.
            if (refused) {
                rejected[key] = *refused;
                continue;
            }
            // A repeat keeps the first stored payload and uses up no sequence number, but is still
            // reported as accepted so that the sender can settle it.
            if (!loggedIds.contains(*opId)) {
                loggedIds.insert(*opId);
                LoggedOperation logged{++lastSeq,
                                       *opId,
                                       sender.businessId,
                                       sender.id,
                                       optionalText(op, "entity").value_or(QString()),
                                       payload};
                log << std::move(logged);
            }
            accepted.push_back(key);
        }
        return Json{{"accepted", std::move(accepted)}, {"rejected", std::move(rejected)}};
    }

    Json pull(const FakeCall& call) const {
        const Device& sender = caller(call);
        const QString businessId = optionalText(call.params, "p_business").value_or(QString());
        if (businessId != sender.businessId) {
            throw restRefusal(403, QStringLiteral("42501"), QStringLiteral("No perteneces a este negocio"));
        }
        const std::optional<QString> since = optionalText(call.params, "p_since");
        // The starting point can come as text, as a number or as both, and the larger one wins:
        // "12" with 15 starts after 15. Missing or non-numeric text counts as 0.
        const qint64 after =
            std::max(since ? since->toLongLong() : 0, lenientWhole(call.params, "p_after_seq").value_or(0));
        // With no limit given, 500 rows are asked for. A limit of 0 is raised to 1, and one of
        // 2000 is cut to the page size of 1000.
        const qint64 limit =
            std::clamp<qint64>(lenientWhole(call.params, "p_limit").value_or(500), 1, pageSize);

        Json rows = Json::array();
        // Starting at the caller's position makes an empty page answer that same position instead
        // of sending the caller back to 0.
        qint64 lastSent = after;
        qint64 newest = 0;
        bool more = false;
        for (const LoggedOperation& logged : log) {
            if (logged.businessId != businessId) {
                continue;
            }
            newest = logged.seq;
            if (logged.seq <= after) {
                continue;
            }
            // The loop goes on after the page is full because the newest sequence must still be
            // found. With sequences 1 to 5, a start after 2 and a limit of 2, the page holds 3 and
            // 4, last_seq is 4, more is true and the watermark is "5".
            if (qint64(rows.size()) == limit) {
                more = true;
                continue;
            }
            rows.push_back(Json{{"entity", logged.entity}, {"row", logged.row}});
            lastSent = logged.seq;
        }
        // The watermark never falls behind the caller's own position. It is null while the
        // business has no operations and the caller starts from 0.
        const qint64 watermark = std::max(newest, after);
        Json page{
            {"watermark", watermark > 0 ? Json(QString::number(watermark)) : Json()},
            {"rows", std::move(rows)},
            {"more", more},
            {"last_seq", lastSent},
        };
        if (!config.is_null()) {
            page["config"] = config;
        }
        return page;
    }
};

FakeSyncServer::FakeSyncServer(FakeBackend& backend)
    : m_state(std::make_shared<State>()) {
    // The handlers hold the state by shared pointer, so they keep working even if this object is
    // destroyed before the backend.
    backend.setRpc(QStringLiteral("sync_push"),
                   [state = m_state](FakeBackend&, const FakeCall& call) { return state->push(call); });
    backend.setRpc(QStringLiteral("sync_pull_ops"),
                   [state = m_state](FakeBackend&, const FakeCall& call) { return state->pull(call); });
}

void FakeSyncServer::addDevice(const QString& deviceId, const QString& businessId, const QString& userId) {
    // Adding a second device for the same user replaces the first, since the user is the key.
    m_state->devicesByUser.insert(userId, State::Device{deviceId, businessId});
}

void FakeSyncServer::setRefusal(RefusalRule rule) {
    m_state->refusal = std::move(rule);
}

void FakeSyncServer::setPoison(RefusalRule rule) {
    m_state->poison = std::move(rule);
}

void FakeSyncServer::setPageSize(int rows) {
    // Must be at least 1, because pull uses it as the upper bound of a clamp whose lower bound is
    // 1.
    m_state->pageSize = rows;
}

void FakeSyncServer::setConfig(Json config) {
    m_state->config = std::move(config);
}

qint64 FakeSyncServer::append(const QString& businessId, const QString& deviceId, const QString& entity,
                              Json row) {
    // Skips the caller check, the refusal and poison rules and the duplicate check, so appending
    // the same row twice logs it twice.
    return m_state->append(businessId, deviceId, entity, std::move(row));
}

const QList<LoggedOperation>& FakeSyncServer::log() const {
    // This is the live list: later pushes and appends show up in it and may invalidate iterators
    // taken earlier.
    return m_state->log;
}

QList<LoggedOperation> FakeSyncServer::operationsOf(const QString& businessId,
                                                    const QString& deviceId) const {
    QList<LoggedOperation> matching;
    for (const LoggedOperation& logged : m_state->log) {
        if (logged.businessId == businessId && logged.deviceId == deviceId) {
            matching << logged;
        }
    }
    return matching;
}

} // namespace tepali::test
