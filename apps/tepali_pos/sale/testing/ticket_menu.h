#pragma once

#include <QString>

namespace tepali::test {

class WidgetDriver;

/// Chooses the entry `key` of the shown ticket panel's menu, and lets what it started run.
void chooseInTicketMenu(const WidgetDriver& driver, const QString& key);

} // namespace tepali::test
