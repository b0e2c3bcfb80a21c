/*
 * Exercises lookups, the check for changes and saves of customers through the real model, over the
 * demonstration's back end with failures that a case can switch on. The fixture builds a new model
 * for each test, and a test first hands the back end the customers that count as saved. The back
 * end records the numbers asked online, which shows whether an answer came from the saved
 * customers or from the lookup.
 */
#include <memory>
#include <optional>

#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/documents/pos_customers.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using namespace test;

/// The demonstration's customers behind an online lookup that records the numbers it was asked and
/// fails while the network is down, and a directory that may refuse to store.
class CustomerBackend : public DemoBackend {
public:
    // Numbers as they reach the back end, thus already normalized; a case that expects an empty
    // list proves that nobody went online.
    QStringList onlineNumbers;
    bool networkDown = false;
    bool failStore = false;

    QCoro::Task<DocumentLookup> lookupDocumentOnline(CustomerDocType docType, QString number) override {
        // Recorded before the network check, so a failed lookup still shows up as an attempt.
        onlineNumbers.append(number);
        if (networkDown) {
            throw StateError(QStringLiteral("Sin conexión con el servidor"));
        }
        // The class name in the call selects the inherited lookup; without it this override would
        // call itself without end.
        auto demo = DemoBackend::lookupDocumentOnline(docType, number);
        co_return co_await std::move(demo);
    }
    QCoro::Task<Customer> storeCustomer(Customer customer, PosWorker worker) override {
        // Fails before the demonstration stores anything, so neither the directory nor the model
        // may show the change.
        if (failStore) {
            throw StateError(QStringLiteral("La base local no responde"));
        }
        auto stored = DemoBackend::storeCustomer(std::move(customer), std::move(worker));
        co_return co_await std::move(stored);
    }
};

// Has an address, an e-mail and a phone, so that a test can see which of them survive a save that
// lacks them.
Customer savedRosa() {
    return Customer(QStringLiteral("c-rosa"), CustomerDocType::dni, QStringLiteral("41872603"),
                    QStringLiteral("ROSA PAREDES"), QStringLiteral("Av. Sol 12"),
                    QStringLiteral("rosa@ejemplo.pe"), QStringLiteral("999 111 222"), true);
}

class CustomersTest : public ::testing::Test {
protected:
    // Declared before `model`, which is a reference into it and would otherwise be bound to an
    // object not yet built.
    BackedModel<CustomerBackend> day{std::make_shared<FixedClock>(limaAt(12))};
    PosData& model = day.model;
};

TEST_F(CustomersTest, LookupsAnswerFromTheSavedCustomersBeforeGoingOnline) {
    day.backend.keepStoredCustomers({savedRosa()});
    // The rows follow the order of the checks: a 7-digit DNI is refused before any search, a saved
    // one answers even without network, an unsaved passport asks for the name, and only an unsaved
    // DNI or RUC goes online. The RUC typed as " 2054 3812 961 " is asked as "20543812961".
    const struct {
        const char* name;
        CustomerDocType type;
        const char* typed;
        bool networkDown;
        bool found;
        bool saved;
        const char* text; // the person's name when found, else the message
        QStringList online;
    } cases[] = {
        {"RUC con espacios",
         CustomerDocType::ruc,
         " 2054 3812 961 ",
         false,
         true,
         false,
         "DISTRIBUIDORA EJEMPLO S.A.C.",
         {"20543812961"}},
        {"guardado sin red", CustomerDocType::dni, "41872603", true, true, true, "ROSA PAREDES", {}},
        {"pasaporte no guardado",
         CustomerDocType::passport,
         "ab12345",
         false,
         false,
         false,
         "Escribe el nombre del cliente",
         {}},
        {"DNI corto", CustomerDocType::dni, "4187260", false, false, false, "El DNI tiene 8 dígitos", {}},
        {"DNI desconocido",
         CustomerDocType::dni,
         "12345678",
         false,
         false,
         false,
         "No se encontró el DNI 12345678: escribe los datos a mano",
         {"12345678"}},
        {"sin red",
         CustomerDocType::dni,
         "12345678",
         true,
         false,
         false,
         "Sin conexión con el servidor",
         {"12345678"}},
    };
    for (const auto& each : cases) {
        // The rows share one back end, so the numbers recorded for the previous row have to go
        // first.
        day.backend.onlineNumbers.clear();
        day.backend.networkDown = each.networkDown;
        const DocumentLookup answer =
            awaitTask(model.customers().lookupCustomer(each.type, QString::fromUtf8(each.typed)));
        // The next check takes the person when one was found and the message otherwise, so a wrong
        // answer here must end the test.
        ASSERT_EQ(answer.found(), each.found) << each.name;
        EXPECT_EQ(answer.found() ? answer.person()->name() : answer.message().value_or(QString()),
                  QString::fromUtf8(each.text))
            << each.name;
        EXPECT_EQ(answer.saved(), each.saved) << each.name;
        EXPECT_EQ(day.backend.onlineNumbers, each.online) << each.name;
    }
}

TEST_F(CustomersTest, ASnapshotWithoutEmailKeepsTheSavedOneAndChangesNothing) {
    day.backend.keepStoredCustomers({savedRosa()});
    const CustomerSnapshot typed(CustomerDocType::dni, QStringLiteral("41872603"),
                                 QStringLiteral("ROSA PAREDES"), QStringLiteral("Av. Sol 12"));
    // The snapshot lacks the e-mail that is saved, and a missing value is no change.
    EXPECT_FALSE(model.customers().customerChanged(typed));

    const Customer stored = awaitTask(model.customers().saveCustomer(typed, marta()));
    // The same id shows that the customer was updated and not added a second time.
    EXPECT_EQ(stored.id(), QStringLiteral("c-rosa"));
    EXPECT_EQ(stored.email(), QStringLiteral("rosa@ejemplo.pe"));
    EXPECT_EQ(stored.phone(), QStringLiteral("999 111 222"));
    // Saving what was no change leaves no change behind either.
    EXPECT_FALSE(model.customers().customerChanged(typed));
}

TEST_F(CustomersTest, WhatCountsAsAChange) {
    day.backend.keepStoredCustomers({savedRosa()});
    // All rows built with this carry Rosa's DNI, so only the name, the address and the e-mail can
    // make a difference.
    const auto rosa = [](const char* name, std::optional<QString> address, std::optional<QString> email) {
        return CustomerSnapshot(CustomerDocType::dni, QStringLiteral("41872603"), QString::fromUtf8(name),
                                std::move(address), std::move(email));
    };
    // Each row that counts as a change differs in one thing. In the last one the digits and the
    // name are Rosa's but the type is RUC, so no saved customer is found and a save would add one.
    const struct {
        const char* name;
        CustomerSnapshot snapshot;
        bool changed;
    } cases[] = {
        {"igual", rosa("ROSA PAREDES", QStringLiteral("Av. Sol 12"), QStringLiteral("rosa@ejemplo.pe")),
         false},
        {"sin dirección ni correo", rosa("ROSA PAREDES", std::nullopt, std::nullopt), false},
        {"otro nombre", rosa("ROSA PAREDES DE LUNA", std::nullopt, std::nullopt), true},
        {"otra dirección", rosa("ROSA PAREDES", QStringLiteral("Jr. Luna 3"), std::nullopt), true},
        {"otro correo", rosa("ROSA PAREDES", std::nullopt, QStringLiteral("rp@ejemplo.pe")), true},
        {"otro documento",
         CustomerSnapshot(CustomerDocType::ruc, QStringLiteral("41872603"), QStringLiteral("ROSA PAREDES")),
         true},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(model.customers().customerChanged(each.snapshot), each.changed) << each.name;
    }
}

// A snapshot is compared with the last customer saved under its document, also once a save moved
// the others in the list sorted by name.
TEST_F(CustomersTest, TheLastCustomerUnderADocumentAnswersThroughLaterSaves) {
    // Shares Rosa's DNI under another id. Sorted by name she comes first, at position 0, and Rosa
    // at 1, so Rosa is the last one under that document whatever the order in which they are
    // handed over.
    const Customer earlier(QStringLiteral("c-ana"), CustomerDocType::dni, QStringLiteral("41872603"),
                           QStringLiteral("ANA ROSA PAREDES"), std::nullopt, std::nullopt, std::nullopt,
                           true);
    day.backend.keepStoredCustomers({savedRosa(), earlier});
    const auto underRosasDni = [](const char* name) {
        return CustomerSnapshot(CustomerDocType::dni, QStringLiteral("41872603"), QString::fromUtf8(name));
    };
    // This name sorts before both others, so saving it moves Ana to position 1 and Rosa to 2;
    // positions kept from before the save would then lead to the wrong customer.
    const CustomerSnapshot first(CustomerDocType::ruc, QStringLiteral("20100047218"),
                                 QStringLiteral("ABARROTES EJEMPLO S.A."));
    // Nobody is saved under this RUC yet, so it counts as a change until it is stored.
    EXPECT_TRUE(model.customers().customerChanged(first));
    awaitTask(model.customers().saveCustomer(first, marta()));

    EXPECT_FALSE(model.customers().customerChanged(first));
    // Rosa still answers for the DNI at her new position, so her name is no change and Ana's is
    // one.
    EXPECT_FALSE(model.customers().customerChanged(underRosasDni("ROSA PAREDES")));
    EXPECT_TRUE(model.customers().customerChanged(underRosasDni("ANA ROSA PAREDES")));
}

TEST_F(CustomersTest, SavingTheSameDocumentTwiceKeepsOneEntryUnderTheFirstId) {
    day.backend.keepStoredCustomers({savedRosa()});
    // Created after the saved customers were set, so only the two saves below are counted.
    const QSignalSpy changes(&model, &PosData::changed);
    const CustomerSnapshot distribuidora(CustomerDocType::ruc, QStringLiteral("20543812961"),
                                         QStringLiteral("DISTRIBUIDORA EJEMPLO S.A.C."),
                                         QStringLiteral("Jr. Ejemplo 456, Lima"));
    const Customer first = awaitTask(model.customers().saveCustomer(distribuidora, marta()));
    // Same RUC with another name and no address: the name has to be replaced and the stored
    // address kept.
    const CustomerSnapshot renamed(CustomerDocType::ruc, QStringLiteral("20543812961"),
                                   QStringLiteral("ALMACENES EJEMPLO S.A.C."));
    const Customer second = awaitTask(model.customers().saveCustomer(renamed, marta()));

    // The second save found the first by its document and took over its id, which is what lets it
    // replace the entry instead of adding one.
    EXPECT_EQ(second.id(), first.id());
    EXPECT_EQ(second.address(), QStringLiteral("Jr. Ejemplo 456, Lima"));
    EXPECT_EQ(changes.count(), 2) << "each save is a change of the model";
    QStringList names;
    for (const Customer& customer : model.customers().saved()) {
        names.append(customer.name());
    }
    // Two entries and not three, and the renamed company stands where its new name sorts.
    EXPECT_EQ(names, QStringList({"ALMACENES EJEMPLO S.A.C.", "ROSA PAREDES"}));
}

TEST_F(CustomersTest, AFailedStoreLeavesTheCustomersAsTheyWere) {
    day.backend.keepStoredCustomers({savedRosa()});
    day.backend.failStore = true;
    // Differs from the saved Rosa in the name, so a list changed too early would show "ROSA LUNA".
    const CustomerSnapshot renamed(CustomerDocType::dni, QStringLiteral("41872603"),
                                   QStringLiteral("ROSA LUNA"));
    // The error of the store reaches the caller of the save, unlike a failed lookup, which turns
    // into a message.
    const auto failure = awaitError<StateError>(model.customers().saveCustomer(renamed, marta()));
    ASSERT_TRUE(failure);
    // Ends the test on a wrong size, since `first()` below needs an entry to read.
    ASSERT_EQ(model.customers().saved().size(), 1);
    EXPECT_EQ(model.customers().saved().first().name(), QStringLiteral("ROSA PAREDES"));
}

} // namespace
} // namespace tepali
