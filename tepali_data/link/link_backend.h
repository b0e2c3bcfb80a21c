#pragma once

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/json.h"
#include "tepali_data/link/admin_business.h"

namespace tepali {

/// The backend steps of linking a device, as `DeviceLinkService` calls them. Failures are
/// `DeviceLinkException`s with a message for the screen, or pass unchanged.
class LinkBackend {
public:
    virtual ~LinkBackend() = default;

    /// Signs the administrator in; answers the businesses the account owns or administers.
    virtual QCoro::Task<QList<AdminBusiness>> signInAdmin(QString email, QString password) = 0;
    /// Asks the backend for a code that links a device of kind `app` named `deviceName`.
    virtual QCoro::Task<QString> createLinkCode(QString app, QString businessId, QString deviceName) = 0;
    /// Ends the administrator's session and opens the device's own anonymous one.
    virtual QCoro::Task<> switchToDeviceSession() = 0;
    /// Claims the link code for this device's session; answers the identity object.
    virtual QCoro::Task<Json> claim(QString code) = 0;
    virtual QCoro::Task<> signOutAdmin() = 0;
};

} // namespace tepali
