#pragma once

#include <QString>

namespace tepali {

/// The customer's chat address: `base` followed by the digits of `phone` alone, "51" put before
/// exactly nine digits (a Peruvian mobile however it was typed). Only digits, so that nothing the
/// customer typed can change the address that is opened.
QString customerChatLink(const QString& base, const QString& phone);

} // namespace tepali
