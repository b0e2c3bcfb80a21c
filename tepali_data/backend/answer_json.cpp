#include "tepali_data/backend/answer_json.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tepali {

namespace {

/// Builds the answer from the parser's events, never deeper than the limit. The parser itself
/// keeps no stack of calls, so skipped text costs no stack however deep it goes.
class RowsWithinLimit final : public nlohmann::json_sax<Json> {
public:
    bool null() override { return place(Json()); }
    bool boolean(bool value) override { return place(Json(value)); }
    bool number_integer(number_integer_t value) override { return place(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return place(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return place(Json(value)); }
    bool string(string_t& value) override { return place(Json(std::move(value))); }
    // JSON text carries no binary values.
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool key(string_t& name) override {
        m_key = std::move(name);
        return true;
    }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

    AnswerJson take() { return {std::move(m_root), std::move(m_leftOut)}; }

private:
    bool place(Json value) {
        if (m_skipped == 0) {
            insert(std::move(value));
        } else if (m_skipped == 1 && m_leftOutIsObject) {
            // A plain member at the top of the row being skipped.
            m_leftOut.back()[m_key] = std::move(value);
        }
        return true;
    }

    /// Puts `value` where the text is: the whole answer, the next element of the open list or the
    /// member named by the last key.
    Json& insert(Json value) {
        if (m_open.empty()) {
            m_root = std::move(value);
            return m_root;
        }
        Json& parent = *m_open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return parent.back();
        }
        Json& member = parent[m_key];
        member = std::move(value);
        return member;
    }

    bool open(Json container) {
        if (m_skipped > 0) {
            ++m_skipped;
            return true;
        }
        if (m_open.size() < std::size_t(kMaxJsonDepth)) {
            m_open.push_back(&insert(std::move(container)));
            return true;
        }
        return dropRow(container.is_object());
    }

    bool close() {
        if (m_skipped > 0) {
            --m_skipped;
            m_leftOutIsObject = m_leftOutIsObject && m_skipped > 0;
        } else {
            m_open.pop_back();
        }
        return true;
    }

    /// Leaves out the row that holds the container just opened, and skips the rest of it: the row's
    /// containers still open and the one just opened each end once more. The plain values at the
    /// row's top are kept aside, those read so far and those still to come. Outside any list there
    /// is no row to leave out, and the read stops.
    bool dropRow(bool openedObject) {
        const auto list =
            std::find_if(m_open.begin(), m_open.end(), [](const Json* open) { return open->is_array(); });
        if (list == m_open.end()) {
            return false;
        }
        const std::size_t kept = std::size_t(list - m_open.begin()) + 1;
        m_skipped = m_open.size() - kept + 1;
        Json plain = Json::object();
        m_leftOutIsObject = openedObject;
        if (m_open.size() > kept) {
            const Json& row = (*list)->back();
            m_leftOutIsObject = row.is_object();
            for (auto member = row.begin(); m_leftOutIsObject && member != row.end(); ++member) {
                if (member->is_primitive()) {
                    plain[member.key()] = *member;
                }
            }
            (*list)->erase((*list)->end() - 1);
        }
        m_open.resize(kept);
        m_leftOut.append(std::move(plain));
        return true;
    }

    Json m_root;
    /// The arrays and objects being built, outermost first.
    std::vector<Json*> m_open;
    std::string m_key;
    /// How many ends of skipped arrays and objects are still to come.
    std::size_t m_skipped = 0;
    /// Whether the row being skipped is an object, whose plain members go to its entry in `m_leftOut`.
    bool m_leftOutIsObject = false;
    QList<Json> m_leftOut;
};

} // namespace

std::optional<AnswerJson> parseAnswerJson(QByteArrayView utf8) {
    RowsWithinLimit reader;
    const std::string_view text(utf8.data(), std::size_t(utf8.size()));
    if (!Json::sax_parse(text, &reader)) {
        return std::nullopt;
    }
    return reader.take();
}

} // namespace tepali
