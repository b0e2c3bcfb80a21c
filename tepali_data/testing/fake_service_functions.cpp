/*
 * Answers the calls of a point-of-sale device from plain containers that a test can fill and read.
 * The registered handlers share these members: answering an order takes it out of its inbox and
 * leaves a refusal for whoever answers next, while ticket locks and alert claims remember their
 * holder. Conflicts over orders, locks and claims come back as ordinary answers with "ok" false,
 * whereas a negative stock or an unknown action is raised as a refusal.
 */
#include "tepali_data/testing/fake_service_functions.h"

namespace tepali::test {

namespace {

// A missing parameter, or one that is not text, reads as empty text.
QString textParam(const FakeCall& call, const char* key) {
    const auto value = call.params.find(key);
    return value != call.params.end() && value->is_string() ? value->get<QString>() : QString();
}

Json listOf(const QList<Json>& rows) {
    // Starting from an array makes an empty list go out as [] and not as null.
    Json list = Json::array();
    for (const Json& row : rows) {
        list.push_back(row);
    }
    return list;
}

/// Takes the pending order `id` out of `inbox`; false when it is not pending.
bool takeOrder(QList<Json>& inbox, const QString& id) {
    for (qsizetype i = 0; i < inbox.size(); ++i) {
        if (inbox[i].value("id", std::string()) == id.toStdString()) {
            inbox.removeAt(i);
            return true;
        }
    }
    return false;
}

} // namespace

// The handlers capture this object by pointer, but the helper lambdas by copy, because the helpers
// are locals that end with this method while the handlers live on in `server`. Members are read at
// the time of each call, so what a test adds after installing is seen too.
void FakeServiceFunctions::install(FakeBackend& server) {
    const auto nameOr = [](const std::map<QString, QString>& names, const QString& key,
                           const QString& fallback) {
        const auto found = names.find(key);
        return found != names.end() ? found->second : fallback;
    };
    const auto refusalOf = [this](const QString& id) {
        const auto handled = handledOrders.find(id);
        return handled != handledOrders.end() ? handled->second
                                              : Json{{"ok", false}, {"estado", "no_existe"}};
    };
    // An order answered once is gone from its inbox; a second answer tells who was first.
    const auto answerOrder = [this, nameOr, refusalOf](QList<Json>& inbox, const FakeCall& call,
                                                       const char* state) {
        const QString id = textParam(call, "p_order");
        if (takeOrder(inbox, id)) {
            // Meant for the next caller, not this one: after order o1 is accepted, a second answer
            // to o1 gets "ok" false, "accepted" and the names of the first worker and device. Ids
            // must differ between the QR and delivery inboxes, as both write to this one map.
            handledOrders[id] = Json{
                {"ok", false},
                {"estado", state},
                {"trabajador", nameOr(workerNames, textParam(call, "p_worker"), "Otro")},
                {"equipo", nameOr(deviceNames, call.userId, "Otro equipo")},
            };
            return Json{{"ok", true}};
        }
        return refusalOf(id);
    };
    // A loaded order stays pending, with the marks of who is charging it.
    const auto loadOrder = [this, nameOr, refusalOf](FakeBackend& backend, const FakeCall& call) {
        const QString id = textParam(call, "p_order");
        // Walks by reference so that the marks land in the pending order and the next inbox read
        // shows them. Loading reserves nothing: a later load overwrites the marks, and another
        // device can still take or reject the order.
        for (Json& order : deliveryOrders) {
            if (order.value("id", std::string()) == id.toStdString()) {
                order["cargado_en"] = backend.clock().now().toUTC().toString(Qt::ISODateWithMs);
                order["cargado_por"] = nameOr(workerNames, textParam(call, "p_worker"), "Otro");
                order["cargado_equipo"] = nameOr(deviceNames, call.userId, "Otro equipo");
                return Json{{"ok", true}};
            }
        }
        return refusalOf(id);
    };

    server.setRpc(QStringLiteral("qr_inbox"),
                  [this](FakeBackend&, const FakeCall&) { return listOf(qrOrders); });
    server.setRpc(QStringLiteral("qr_respond"), [this, answerOrder](FakeBackend&, const FakeCall& call) {
        // Without p_accept the answer counts as a rejection.
        return answerOrder(qrOrders, call, call.params.value("p_accept", false) ? "accepted" : "rejected");
    });
    server.setRpc(QStringLiteral("delivery_inbox"),
                  [this](FakeBackend&, const FakeCall&) { return listOf(deliveryOrders); });
    server.setRpc(QStringLiteral("delivery_load"), loadOrder);
    // The handlers keep just the pointer `action`, which stays valid after the loop because it
    // points to a string literal.
    for (const char* action : {"take", "seen", "reject"}) {
        server.setRpc(QStringLiteral("delivery_") + QLatin1String(action),
                      [this, answerOrder, action](FakeBackend&, const FakeCall& call) {
                          if (QLatin1String(action) == QLatin1String("seen")) {
                              return Json{{"ok", true}};
                          }
                          return answerOrder(deliveryOrders, call,
                                             QLatin1String(action) == QLatin1String("reject") ? "rejected"
                                                                                              : "accepted");
                      });
    }
    server.setRpc(QStringLiteral("pos_inbox"), [this](FakeBackend&, const FakeCall& call) {
        // A list that was not asked for is left out, while one asked for with nothing pending is
        // an empty array.
        Json answer = Json::object();
        if (call.params.value("p_qr", false)) {
            answer["qr"] = listOf(qrOrders);
        }
        if (call.params.value("p_delivery", false)) {
            answer["delivery"] = listOf(deliveryOrders);
        }
        return answer;
    });

    server.setRpc(QStringLiteral("lock_ticket"), [this, nameOr](FakeBackend&, const FakeCall& call) {
        const QString ticket = textParam(call, "p_ticket");
        const auto held = locks.find(ticket);
        // The lock belongs to the signed-in user, not to the worker. The same user may lock again,
        // which replaces the stored worker; nothing here lets a lock expire.
        if (held != locks.end() && held->second.userId != call.userId) {
            return Json{
                {"ok", false},
                {"device_name", nameOr(deviceNames, held->second.userId, "Otro equipo")},
                {"worker_name", nameOr(workerNames, held->second.workerId, "Otro")},
            };
        }
        locks[ticket] = Holder{call.userId, textParam(call, "p_worker"), ticket};
        return Json{{"ok", true}};
    });
    server.setRpc(QStringLiteral("unlock_ticket"), [this](FakeBackend&, const FakeCall& call) {
        const auto held = locks.find(textParam(call, "p_ticket"));
        // Unlocking a ticket that is free or held by another user changes nothing and still
        // answers null.
        if (held != locks.end() && held->second.userId == call.userId) {
            locks.erase(held);
        }
        return Json();
    });

    server.setRpc(QStringLiteral("set_stock"), [this](FakeBackend&, const FakeCall& call) {
        const QString id = textParam(call, "p_id");
        const qint64 quantity = call.params.value("p_quantity", qint64(0));
        // Modes other than "set" add to the stored quantity, and an unknown id starts at 0. With 5
        // in stock, a quantity of -3 leaves 2; -6 would give -1, which is refused before the new
        // value is stored, so the 5 stays.
        const qint64 next =
            textParam(call, "p_mode") == QLatin1String("set") ? quantity : stock[id] + quantity;
        if (next < 0) {
            throw restRefusal(400, QStringLiteral("P0001"),
                              QStringLiteral("El stock no puede quedar en negativo"));
        }
        stock[id] = next;
        return Json(next);
    });
    server.setRpc(QStringLiteral("set_product_availability"), [this](FakeBackend&, const FakeCall& call) {
        available[textParam(call, "p_product")] = call.params.value("p_available", true);
        return Json();
    });

    server.setRpc(QStringLiteral("alert_recent"), [this](FakeBackend& backend, const FakeCall&) {
        return Json{
            {"activo", true},
            {"permiso", true},
            {"alertas", listOf(alerts)},
            {"ultimo_contacto", backend.clock().now().toUTC().toString(Qt::ISODateWithMs)},
        };
    });
    server.setRpc(QStringLiteral("alert_claim"), [this, nameOr](FakeBackend&, const FakeCall& call) {
        const QString alert = textParam(call, "p_alert");
        const QString ticket = textParam(call, "p_ticket");
        // The ticket decides, not the device or the worker: the same ticket succeeds again and
        // leaves the first holder in place, while a different ticket is refused even from the
        // device that made the claim.
        const auto claimed = claims.find(alert);
        // The ticket that holds the alert claims it again on its next attempt to charge.
        if (claimed != claims.end() && claimed->second.ticketId == ticket) {
            return Json{{"ok", true}, {"repetido", true}};
        }
        if (claimed != claims.end()) {
            return Json{
                {"ok", false},
                {"trabajador", nameOr(workerNames, claimed->second.workerId, "Otro")},
                {"equipo", nameOr(deviceNames, claimed->second.userId, "Otro equipo")},
            };
        }
        claims[alert] = Holder{call.userId, textParam(call, "p_worker"), ticket};
        return Json{{"ok", true}};
    });

    server.setRpc(QStringLiteral("einvoice_reissue"), [this](FakeBackend& backend, const FakeCall& call) {
        const QString receipt = textParam(call, "p_receipt");
        // Ids follow the count: with two documents stored, the new one is doc-3. They stay unique
        // as long as documents are only appended and a test's own rows use other ids.
        Json row{
            {"id", "doc-" + std::to_string(documents.size() + 1)},
            {"receipt_id", receipt},
            {"kind", textParam(call, "p_kind")},
            {"status", "pending"},
            {"customer", call.params.value("p_customer", Json())},
            {"created_at", backend.clock().now().toUTC().toString(Qt::ISODateWithMs)},
        };
        // The backend knows the receipt's sale; here its earlier documents tell.
        for (const Json& earlier : documents) {
            if (earlier.value("receipt_id", std::string()) == receipt.toStdString()) {
                // Each key is copied on its own and a later document overwrites an earlier one, so
                // the last document of the receipt that has the key wins. Without any, the key
                // stays absent.
                for (const char* key : {"business_id", "ticket_id", "cash_session_id"}) {
                    if (earlier.contains(key)) {
                        row[key] = earlier.at(key);
                    }
                }
            }
        }
        documents.append(row);
        return row;
    });
    server.setFunction(QStringLiteral("facturacion"), [this](FakeBackend&, const FakeCall& call) {
        const QString action = textParam(call, "action");
        if (action == QLatin1String("procesar")) {
            Json processed = Json::array();
            const QString receipt = textParam(call, "receipt_id");
            // Without a receipt_id all documents are answered. The rows go out as they stand, so a
            // test that needs another status sets it in `documents` itself.
            for (const Json& row : documents) {
                if (receipt.isEmpty() || row.value("receipt_id", std::string()) == receipt.toStdString()) {
                    processed.push_back(row);
                }
            }
            return Json{{"documents", processed}};
        }
        if (action == QLatin1String("consultar")) {
            const auto person = people.find(textParam(call, "number"));
            return person != people.end()
                       ? person->second
                       : Json{{"found", false}, {"message", "No se encontró el documento"}};
        }
        // The body is a single "error" text here, not the code and message that restRefusal
        // builds.
        throw FakeRefusal{400, Json{{"error", "Acción desconocida"}}};
    });

    server.setRpc(QStringLiteral("pos_cash_history"), [this](FakeBackend&, const FakeCall& call) {
        const QString before = textParam(call, "p_before");
        const qint64 limit = call.params.value("p_limit", qint64(20));
        Json page = Json::array();
        bool more = false;
        // p_before is an exclusive upper bound compared as text, so the times need one format and
        // time zone. With sessions opened at 10:00, 09:00 and 08:00 and a limit of 2, the first
        // page holds 10:00 and 09:00 and has more; p_before 09:00 then gives 08:00 and no more.
        for (const Json& session : cashSessions) {
            if (!before.isEmpty() &&
                QString::fromStdString(session.value("opened_at", std::string())) >= before) {
                continue;
            }
            // Checked before adding, so has_more is true only when a further matching session
            // exists; a page filled exactly by the last one reports false.
            if (qint64(page.size()) == limit) {
                more = true;
                break;
            }
            page.push_back(session);
        }
        return Json{{"sessions", page}, {"has_more", more}};
    });
    server.setRpc(QStringLiteral("report_device_printers"), [this](FakeBackend&, const FakeCall& call) {
        lastPrinterReport = call.params;
        return Json();
    });
}

} // namespace tepali::test
