#pragma once

#include <QObject>

namespace tepali {

/// Word that something kept elsewhere changed, for whoever keeps a copy of it to read it again: a
/// store that read a device's settings tells the part of the model that holds them, which loads them
/// through its own queries. It carries nothing, so that what changed is only ever read one way.
class ChangeNotice : public QObject {
    Q_OBJECT

public:
    /// Emits `changed()` at once, in the caller's turn.
    void announce() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};

} // namespace tepali
