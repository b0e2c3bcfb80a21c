#include <gtest/gtest.h>

#include "tepali_data/link/device_link_service.h"
#include "tepali_data/link/device_unlinker.h"
#include "tepali_data/link/password_recovery.h"
#include "tepali_data/link/supabase_link_backend.h"
#include "tepali_data/mirror/sync_puller.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/fake_device_link.h"
#include "tepali_data/testing/linked_world.h"

namespace tepali {
namespace {

using test::awaitTask;
using test::Fault;

QStringList captured;

void capture(QtMsgType, const QMessageLogContext&, const QString& message) {
    captured << message;
}

// Passwords, codes, tokens and sessions must never reach a log line, a printed error or the
// test backend's request log, whatever the path: success, refusal, refresh or lost connection.
TEST(SecretsTest, NoSecretReachesALogOrAnError) {
    test::LinkedWorld world;
    const QString password = QStringLiteral("clave-Secreta-91");
    const QString newPassword = QStringLiteral("nueva-Secreta-37");
    test::addBusinessMember(world.server, QStringLiteral("b1"), QStringLiteral("Rosa"),
                            QStringLiteral("ana@example.com"), password, QStringLiteral("owner"));
    QStringList errors;
    captured.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture);

    const auto backend = std::make_shared<SupabaseLinkBackend>(world.client);
    DeviceLinkService service(backend, world.settings);
    const auto keep = [&errors](const std::exception& error) { errors << QString::fromUtf8(error.what()); };
    try {
        awaitTask(service.link(std::nullopt, QStringLiteral("Caja 1"), QStringLiteral("ana@example.com"),
                               QStringLiteral("mala")));
    } catch (const std::exception& error) {
        keep(error);
    }
    const DeviceIdentity identity = awaitTask(
        service.link(std::nullopt, QStringLiteral("Caja 1"), QStringLiteral("ana@example.com"), password));
    world.clock->advance(3600LL * 1000);
    SyncPuller puller(world.database, std::make_shared<SupabasePullSource>(world.client));
    awaitTask(puller.pullAll(identity.businessId()));
    world.server.addFault({QStringLiteral("/rest/v1/roles"), Fault::cutBody()});
    try {
        awaitTask(puller.pullAll(identity.businessId()));
    } catch (const std::exception& error) {
        keep(error);
    }
    awaitTask(SupabaseDeviceUnlinker(world.client).unlink(QStringLiteral("w1")));

    SupabasePasswordRecovery recovery(world.client);
    awaitTask(recovery.sendCode(QStringLiteral("ana@example.com")));
    const QString code = world.server.auth().lastRecoveryCode(QStringLiteral("ana@example.com"));
    try {
        awaitTask(recovery.reset(code, QStringLiteral("ana@example.com"), QStringLiteral("abc")));
    } catch (const std::exception& error) {
        keep(error);
    }
    awaitTask(recovery.sendCode(QStringLiteral("ana@example.com")));
    const QString secondCode = world.server.auth().lastRecoveryCode(QStringLiteral("ana@example.com"));
    awaitTask(recovery.reset(secondCode, QStringLiteral("ana@example.com"), newPassword));

    qInstallMessageHandler(previous);

    QStringList secrets{password, newPassword, code, secondCode};
    secrets += world.server.auth().issuedTokens();
    ASSERT_GE(world.server.auth().issuedTokens().size(), 8);
    QStringList seen = captured + errors;
    for (const test::FakeRequest& request : world.server.requests()) {
        seen << QString::fromStdString(request.body.dump()) << request.query.toString();
    }
    EXPECT_EQ(errors.size(), 3);
    for (qsizetype i = 0; i < seen.size(); ++i) {
        for (qsizetype j = 0; j < secrets.size(); ++j) {
            // Only the positions are printed: printing the secret would be the leak.
            EXPECT_FALSE(seen[i].contains(secrets[j])) << "text " << i << " holds secret " << j;
        }
    }
}

} // namespace
} // namespace tepali
