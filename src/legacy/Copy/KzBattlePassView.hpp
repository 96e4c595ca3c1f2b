#pragma once
// The victory screen of a won stage. Over the finished battle a dark backdrop slides in, then
// the score board (combo, time and skill scores with their total), the reward board (silver,
// experience, cultivation) and the grade weighed from the scores by the stage-close table;
// after 2.6 s the continue button shows and taps act. On elite and demon-king stages the
// first tap deals four face-down cards: a tapped card is asked of the server, which answers
// with the card's item (and, once the picks are used up, what the other cards held). Closing
// the screen asks to leave the stage.
//
// The battle field that opened it is its context: it sends the card picks and hands the
// server's card replies to set_reward_count, roll_card and set_reward_list.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Layer/KzLayer.hpp"

class KzBattleField;
class KzBattleScene;
class KzButton;
class KzSprite;
class KzSpriteBlur;

class KzBattlePassView : public KzLayer {
public:
    static constexpr int STATUS_PLAYING = 1;   // an animation runs that taps must not interrupt
    static constexpr int STATUS_COUNTING = 2;  // taps act
    static constexpr int PAGE_SCORE = 3;
    static constexpr int PAGE_CARD = 4;
    static constexpr int CARD_COUNT = 4;
    // The entry sequence: backdrop, score board, reward board, grade, then the button.
    static constexpr double ENTRY_TIME = 2.6;

    struct Item {
        uint32_t item_id_ = 0;
        uint32_t item_num_ = 0;
    };
    struct ShownReward {
        uint32_t item_id_ = 0;
        uint32_t item_num_ = 0;
        uint32_t show_index_ = 0;  // card 1 to 4
    };
    // What the server's pass reply says, in its order.
    struct Result {
        uint32_t hp_score = 0;
        uint32_t combo_score = 0;
        uint32_t time_score = 0;
        std::optional<uint32_t> silver, exp, xiuwei;
        int stage_type = 0;
        std::vector<Item> items;             // normal stages
        std::optional<uint32_t> card_num;    // elite stages
        std::optional<uint32_t> picks_left;  // elite stages
    };

    KzBattlePassView(KzBattleField* context, Result result);
    ~KzBattlePassView() override;

    // Opens the screen over the field's battle, above its battle screen and below the tips:
    // the gamepad is hidden first.
    static std::shared_ptr<KzBattlePassView> open(KzBattleField& field, Result result);

    // The grade of three part-scores by row 1 of the stage-close table: 1 best, 3 worst.
    static int64_t grade_of(double hp_score, double time_score, double combo_score);

    void set_reward_count(uint32_t reward_count) { reward_count_ = reward_count; }
    // Turns card `index` (1 to 4) face up with the item and its count; a card turns once.
    void roll_card(uint32_t index, uint32_t item_id, uint32_t item_num);
    // Stores what the other cards held; shown once the last pick has turned.
    void set_reward_list(std::vector<ShownReward> list) { reward_list_ = std::move(list); }
    void show_card_page();
    // Takes the screen away and asks to leave the stage (once).
    void close();

    // Elite and demon-king stages deal cards.
    bool deals_cards() const;
    // The touch's began phase: true claims it.
    bool on_touch_began(double x, double y);

    KzBattleField* context_ = nullptr;
    uint32_t hp_score_ = 0, attack_continue_score_ = 0, time_score_ = 0, total_score_ = 0;
    uint32_t add_silver_ = 0, add_exp_ = 0, add_xiuwei_ = 0;
    int stage_type_ = 0;
    std::vector<Item> item_list_;
    std::optional<uint32_t> card_num_;
    std::optional<uint32_t> reward_count_;
    int64_t grade_ = 3;
    int status_ = STATUS_PLAYING;
    int cur_page_ = PAGE_SCORE;
    struct Card {
        std::shared_ptr<KzSprite> card_;     // the face
        std::shared_ptr<KzSprite> card_bg_;  // the back
        bool has_roll_ = false;
    };
    std::vector<Card> cards_;
    std::vector<ShownReward> reward_list_;
    bool rolling_ = false;
    bool closed_ = false;
    std::shared_ptr<KzButton> continue_button_;
    // The light over the grade; its blur breathes for as long as the grade shows.
    std::shared_ptr<KzSpriteBlur> light_;

private:
    void show_backdrop();
    void show_score_board();
    void show_reward_board();
    void show_grade();
    void show_continue();
    void on_continue();
    void after_roll();
    // A row of a board: the picture or text at the left, the value at the right.
    void add_row(const std::shared_ptr<KzNode>& board, double y, const std::string& name,
                 const std::string& icon, uint32_t value, double delay);

    std::shared_ptr<KzNode> score_board_, reward_board_, grade_board_;
};
