#pragma once

#include <memory>

namespace tepali {

/// Whether the person asked the platform to reduce motion. Qt Widgets has no such setting on the
/// desktop, so the application's answer is "not reduced"; tests put another answer in its place.
class MotionPreference {
public:
    virtual ~MotionPreference() = default;
    virtual bool reduced() const = 0;

    /// The preference the whole application reads.
    static std::shared_ptr<const MotionPreference> current();
    /// Replaces it; no value puts back the application's own answer.
    static void setCurrent(std::shared_ptr<const MotionPreference> preference);
};

/// A preference that always gives the same answer.
class FixedMotionPreference final : public MotionPreference {
public:
    explicit FixedMotionPreference(bool reduced)
        : m_reduced(reduced) {}
    bool reduced() const override { return m_reduced; }

private:
    bool m_reduced;
};

} // namespace tepali
