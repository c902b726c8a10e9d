#pragma once

#include "app/BaseDialog.h"
#include "engine/base/Ref.h"
#include "platform/AdvTargets.h"
#include "platform/RankEntry.h"

#include <vector>

namespace engine {
class ListView;
class Widget;
enum class TouchPhase;
} // namespace engine

// The leaderboard dialog: submits the player's total stars, asks the host for fresh
// standings and draws the cached ones at once (RankUtil): a list of the top entries with
// medal, round avatar, name and score, and the player's own rank and score. With nothing
// cached it shows a prompt and a connect button that asks the host to sign in; a sign-in
// reported as successful fills the dialog again (platform/RankCallbacks.h).
//
// Rows are built from the layout's row template "item", which the dialog takes out of the
// panel and keeps, so that every fill starts from an empty list and the same template.
// An avatar is drawn once its picture "<last part of the reference>.png" appears in the
// writable directory, checked every 0.01 s by the row until then.
//
// The dialog is named "RankDialog"; the sign-in callback looks for that name.
class RankDialog : public BaseDialog, public RankDialogTarget {
public:
    using Rank_info = ::Rank_info;

    // The dialog, already opening, autoreleased; nullptr when the layout cannot be built.
    // The caller adds it to the running scene.
    static RankDialog* create();

    void initDialog() override;
    // Asks the host for fresh data and fills the dialog from the cache.
    void initData() override;

    void closeTouch(engine::Widget& sender, engine::TouchPhase phase);
    void connectBtn(engine::Widget& sender, engine::TouchPhase phase);

    // The entries of the last fill, in display order.
    [[nodiscard]] const std::vector<Rank_info>& entries() const { return m_entries; }
    [[nodiscard]] engine::ListView* list() const { return m_list; }

    static constexpr const char* kLayout = "GameUI/RankDialog.csb";
    static constexpr const char* kDefaultAvatar = "tou_3.png";
    static constexpr float kNameWidth = 230;
    static constexpr float kCloseSeconds = 0.3f;
    static constexpr const char* kAvatarCheck = "rank_avatar_check";
    // The most rows a fill builds: a board is read from its top, and each row costs a
    // clone, a clipping node and an avatar check, so a host list of any length stays cheap.
    static constexpr std::size_t kMostRows = 100;

protected:
    friend class BaseDialog;
    RankDialog() = default;
    ~RankDialog() override = default;

private:
    void fillRow(engine::Node& row, const Rank_info& info);
    void fillOwnEntry();

    engine::ListView* m_list = nullptr; // non-owning: in the panel
    engine::Ref<engine::Node> m_template;
    std::vector<Rank_info> m_entries;
};
