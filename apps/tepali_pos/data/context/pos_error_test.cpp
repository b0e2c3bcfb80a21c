/*
 * Checks the exact sentence a screen gets for each kind of error, over one table of named cases.
 * Most rows build the exception pointer directly with `raised`, which exercises the handler order
 * of `describePosError`. The worker rows throw on a QtConcurrent thread and keep what the awaiting
 * coroutine receives, which exercises the path through a thread change. One loop then compares
 * every row, prefix included.
 */
#include "apps/tepali_pos/data/context/pos_error.h"

#include <stdexcept>

#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <qcoro/qcorofuture.h>

#include "tepali_core/base/errors.h"
#include "tepali_data/backend/backend_errors.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using test::awaitTask;

// The argument is taken by value and its static type is what the pointer holds, so pass the exact
// class to be tested: an object passed through a base reference would be sliced to that base.
template <typename Error> std::exception_ptr raised(Error error) {
    return std::make_exception_ptr(error);
}

/// The error as the screen's caller receives it from work awaited on a QtConcurrent worker.
std::exception_ptr raisedOnWorker(std::function<void()> work) {
    try {
        // The work is a parameter of the coroutine, not a capture, so it lives in the coroutine
        // frame and does not depend on the lambda object across the await.
        awaitTask([](std::function<void()> body) -> QCoro::Task<> {
            auto future = QtConcurrent::run(std::move(body));
            co_await future;
        }(std::move(work)));
    } catch (...) {
        return std::current_exception();
    }
    // Null means the work raised nothing; the assertion in the loop reports that before the
    // pointer is rethrown.
    return {};
}

// Screens show exactly what this answers: a refusal or a domain problem must reach the worker as its
// own sentence, and only what nothing explains gets the "No se pudo guardar" prefix.
TEST(DescribePosErrorTest, EveryKindOfError) {
    const QString save = QStringLiteral("No se pudo guardar: ");
    // The cash, delivery and alert refusals, `RestError` and `ConnectionLostError` have no handler
    // of their own. Their rows pass only while they derive from a class whose sentence is shown
    // without the prefix.
    const struct {
        const char* kind;
        std::exception_ptr error;
        QString message;
    } cases[] = {
        {"refusal", raised(PosActionException(QStringLiteral("Tu rol no permite cobrar"))),
         QStringLiteral("Tu rol no permite cobrar")},
        {"cash already open", raised(CashAlreadyOpenException(QStringLiteral("La caja ya está abierta"))),
         QStringLiteral("La caja ya está abierta")},
        {"delivery moved", raised(DeliveryMovedException(QStringLiteral("Ana (Caja 2) ya lo tomó"))),
         QStringLiteral("Ana (Caja 2) ya lo tomó")},
        {"alert taken", raised(PaymentAlertTakenException(QStringLiteral("Ese Yape ya se usó"))),
         QStringLiteral("Ese Yape ya se usó")},
        {"payment", raised(PaymentException(QStringLiteral("Este ticket ya se cobró"))),
         QStringLiteral("Este ticket ya se cobró")},
        {"modifier", raised(ModifierSelectionException(QStringLiteral("Elige Término"))),
         QStringLiteral("Elige Término")},
        {"not sellable", raised(ProductNotSellableException(QStringLiteral("Causa limeña"))),
         QStringLiteral("Causa limeña está agotado o inactivo")},
        {"state", raised(StateError(QStringLiteral("El ticket ya está cerrado"))),
         QStringLiteral("El ticket ya está cerrado")},
        {"backend", raised(RestError(QStringLiteral("La mesa está ocupada"), QStringLiteral("P0001"), 400)),
         QStringLiteral("La mesa está ocupada")},
        {"connection lost", raised(ConnectionLostError(QNetworkReply::HostNotFoundError)),
         QStringLiteral("Sin conexión con el servidor")},
        {"argument", raised(InvalidArgumentError(QStringLiteral("El motivo es obligatorio"))),
         QStringLiteral("El motivo es obligatorio")},
        {"argument without message", raised(InvalidArgumentError(QString(), QStringLiteral("pin"))), save},
        {"format", raised(FormatError(QStringLiteral("Fila ilegible"))),
         save + QStringLiteral("Fila ilegible")},
        {"time-out", raised(TimeoutError(QStringLiteral("Tiempo agotado"))),
         save + QStringLiteral("Tiempo agotado")},
        {"foreign", raised(std::runtime_error("disk full")), save + QStringLiteral("disk full")},
        {"refusal on a worker",
         raisedOnWorker([] { throw PosActionException(QStringLiteral("Tu rol no permite abrir la caja")); }),
         QStringLiteral("Tu rol no permite abrir la caja")},
        {"payment on a worker", raisedOnWorker([] {
             throw PaymentException(QStringLiteral("Abre la caja en «Turno» antes de cobrar"));
         }),
         QStringLiteral("Abre la caja en «Turno» antes de cobrar")},
        {"foreign on a worker", raisedOnWorker([] { throw std::runtime_error("bad alloc"); }),
         save + QStringLiteral("bad alloc")},
    };
    for (const auto& each : cases) {
        // Stops the test on a null pointer, which `describePosError` cannot take; a wrong text
        // below only marks its row and lets the others run.
        ASSERT_TRUE(each.error) << each.kind;
        EXPECT_EQ(describePosError(each.error), each.message) << each.kind;
    }
}

} // namespace
} // namespace tepali
