#pragma once

#include <QMap>
#include <QObject>
#include <QString>

namespace tepali {
class PosData;
}

namespace tepali::test {

/// How many times each listener of the working set heard a change since this counter was made, by
/// name: the cash ("caja"), the open tickets ("cuentas"), the kitchen ("cocina"), the whole model
/// ("modelo") and the business's answers ("respuestas"). A listener that heard nothing is absent.
class WorkingSetListeners {
public:
    explicit WorkingSetListeners(PosData& model);
    WorkingSetListeners(const WorkingSetListeners&) = delete;
    WorkingSetListeners& operator=(const WorkingSetListeners&) = delete;

    QMap<QString, int> heard;

private:
    /// Destroyed first, so that no signal reaches the counts once they are gone.
    QObject m_listening;
};

} // namespace tepali::test
