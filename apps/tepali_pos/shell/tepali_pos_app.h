#pragma once

#include <memory>

#include <QWidget>

namespace tepali {

class ChannelQrAlarm;
class PosData;
class PosFlow;

/// The demonstration application: the window "Tepali POS" with the signed-in flow over the
/// in-memory demonstration model and its own order alarm, and nothing to link, update or unlink.
class TepaliPosApp : public QWidget {
    Q_OBJECT
public:
    explicit TepaliPosApp(QWidget* parent = nullptr);
    ~TepaliPosApp() override;

    PosData& model() const { return *m_data; }
    PosFlow* flow() const { return m_flow; }

private:
    std::unique_ptr<PosData> m_data;
    std::unique_ptr<ChannelQrAlarm> m_alarm;
    PosFlow* m_flow;
};

} // namespace tepali
