#pragma once

#include <QString>

namespace tepali::test {

class FakeBackend;

/// The device-linking functions of the test backend: "create_device_link" (an owner or
/// administrator of the business gets a link code), "claim_device_link" (the signed-in device
/// becomes a device of that business and gets its identity) and "device_unlink_self" (the device
/// stops being active). Link codes live in the table "device_links".
void installDeviceLinkFunctions(FakeBackend& backend);

/// Adds a business and an account that is a member of it with `role`; answers the user id. An
/// existing account (same e-mail) is reused.
QString addBusinessMember(FakeBackend& backend, const QString& businessId, const QString& businessName,
                          const QString& email, const QString& password, const QString& role);

} // namespace tepali::test
