#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;

namespace tepali {

/// A settings switch: its title beside the box and, when given, a muted line under the title that
/// says what the switch changes. The box carries the row's key.
class SwitchRow : public QWidget {
    Q_OBJECT
public:
    SwitchRow(const QString& title, const QString& line, bool on, const QString& key,
              QWidget* parent = nullptr);

    QCheckBox* box() const { return m_box; }
    bool isOn() const;

private:
    QCheckBox* m_box;
};

} // namespace tepali
