-- The local game server's state (tools/gameserver/world/Store.hpp reads this file).
-- A migration starts at its "-- migration N: ..." line and runs to the next one. Add new
-- tables and columns as the next migration at the end; never edit one that has been applied.

-- migration 1: server facts, accounts, roles and their counters
CREATE TABLE server_fact (
    name TEXT PRIMARY KEY,
    value INTEGER NOT NULL
);
-- The first start of this data folder: the server's opening time, in Unix seconds.
INSERT INTO server_fact (name, value) VALUES ('opened', CAST(strftime('%s', 'now') AS INTEGER));

CREATE TABLE account (
    name TEXT PRIMARY KEY,
    created INTEGER NOT NULL              -- Unix seconds
);

-- One row per role; its id is the player id the client sees.
CREATE TABLE role (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    account TEXT NOT NULL REFERENCES account (name),
    name TEXT NOT NULL UNIQUE,
    job INTEGER NOT NULL,                 -- class 1 to 4, also the figure model
    sex INTEGER NOT NULL,                 -- 0 or 1
    level INTEGER NOT NULL DEFAULT 1,
    exp INTEGER NOT NULL DEFAULT 0,
    scene_id INTEGER NOT NULL,            -- the town the role stands in
    x INTEGER NOT NULL,                   -- tile column
    y INTEGER NOT NULL,                   -- tile row
    gold INTEGER NOT NULL DEFAULT 0,
    bind_gold INTEGER NOT NULL DEFAULT 0,
    pay_gold INTEGER NOT NULL DEFAULT 0,
    silver INTEGER NOT NULL DEFAULT 0,
    bind_silver INTEGER NOT NULL DEFAULT 0,
    xiuwei INTEGER NOT NULL DEFAULT 0,
    reputation INTEGER NOT NULL DEFAULT 0,
    vip INTEGER NOT NULL DEFAULT 0,
    power INTEGER NOT NULL DEFAULT 0,     -- stamina
    max_pass_stage_id INTEGER NOT NULL DEFAULT 0,
    max_finish_main_task_id INTEGER NOT NULL DEFAULT 0,
    current_task_id INTEGER NOT NULL DEFAULT 0,
    pvp_wins INTEGER NOT NULL DEFAULT 0,
    pvp_losses INTEGER NOT NULL DEFAULT 0,
    pvp_win_streak INTEGER NOT NULL DEFAULT 0,
    pvp_loss_streak INTEGER NOT NULL DEFAULT 0,
    online_seconds INTEGER NOT NULL DEFAULT 0,
    new_create INTEGER NOT NULL DEFAULT 1, -- 1 until the role first joins the world
    created INTEGER NOT NULL              -- Unix seconds
);
CREATE INDEX role_by_account ON role (account, id);

-- The server counters of a role (daily attempts and uses). day is the day number (Unix days,
-- UTC) the value belongs to; a counter that refreshes daily starts again on a new day.
CREATE TABLE role_counter (
    role_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    counter_id INTEGER NOT NULL,
    value INTEGER NOT NULL,
    day INTEGER NOT NULL,
    PRIMARY KEY (role_id, counter_id)
);

-- migration 2: the stages a role has played
-- One row per stage the role has entered; a stage counts as passed once its rank is above 0.
CREATE TABLE role_stage (
    role_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    stage_id INTEGER NOT NULL,
    rank INTEGER NOT NULL DEFAULT 0,        -- best grade recorded; 0 before the first pass
    last_enter INTEGER NOT NULL DEFAULT 0,  -- Unix seconds of the last entry
    times INTEGER NOT NULL DEFAULT 0,       -- entries made
    incr_times INTEGER NOT NULL DEFAULT 0,  -- extra entries bought
    PRIMARY KEY (role_id, stage_id)
);

-- migration 3: each role's bag, equipment, costume and forge levels
-- The growth state of a role: its usable bag cells and whether it wears its costume.
CREATE TABLE role_growth (
    role_id INTEGER PRIMARY KEY REFERENCES role (id) ON DELETE CASCADE,
    valid_cells INTEGER NOT NULL,         -- bag cells 1 .. valid_cells hold items
    dressed INTEGER NOT NULL DEFAULT 0    -- 1 while the costume is worn
);
-- One row per item stack: a bag cell (container 1) or an equipment slot of the role's
-- character (container 2). The forge columns matter for equipment only.
CREATE TABLE role_item (
    role_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    container INTEGER NOT NULL,
    cell INTEGER NOT NULL,                -- bag cell 1..100, or equipment slot 1..6
    item_id INTEGER NOT NULL,
    count INTEGER NOT NULL,
    bind INTEGER NOT NULL DEFAULT 1,
    strengthen_level INTEGER NOT NULL DEFAULT 1,
    engrave_level INTEGER NOT NULL DEFAULT 1,
    engrave_exp INTEGER NOT NULL DEFAULT 0,
    hole1 INTEGER NOT NULL DEFAULT 0,     -- the gem item id in hole 1, 0 when empty
    hole2 INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (role_id, container, cell)
);

-- migration 4: the quests each role has accepted
-- One row per quest the role has accepted and not yet handed in. state 0 is under way, 2 its
-- objective met (to be handed in); progress counts the objective (stages passed). Finished
-- main quests are role.max_finish_main_task_id and below.
CREATE TABLE role_quest (
    role_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    quest_id INTEGER NOT NULL,
    state INTEGER NOT NULL DEFAULT 0,
    progress INTEGER NOT NULL DEFAULT 0,
    accepted INTEGER NOT NULL,            -- Unix seconds
    PRIMARY KEY (role_id, quest_id)
);

-- migration 5: each role's skill levels and fate orbs
-- One row per skill of the role's character; a role without rows starts from the job's set.
CREATE TABLE role_skill (
    role_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    skill_id INTEGER NOT NULL,            -- the skill's action symbol (210, 310, ...)
    level INTEGER NOT NULL,
    PRIMARY KEY (role_id, skill_id)
);
-- The star gazing of a role: its gaze stage 1..6 and its star stones.
CREATE TABLE role_destiny_state (
    role_id INTEGER PRIMARY KEY REFERENCES role (id) ON DELETE CASCADE,
    stage INTEGER NOT NULL DEFAULT 1,
    fragments INTEGER NOT NULL DEFAULT 0
);
-- One row per fate orb: a cell of the orb bag (container 1, cells 1..15) or a slot of the
-- character's orbit (container 2, slots 1..10).
CREATE TABLE role_destiny (
    role_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    container INTEGER NOT NULL,
    cell INTEGER NOT NULL,
    orb_id INTEGER NOT NULL,              -- propDestiny key
    level INTEGER NOT NULL DEFAULT 1,
    exp INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (role_id, container, cell)
);

-- migration 6: the stage battle each role is in
-- One row per role inside a stage battle, from its entry until it leaves. Once the battle's
-- result is answered, answer holds that answer (so a result sent again after a reconnection
-- gets the same one and gives nothing twice; "-" for a battle whose time ran out), and an
-- elite or demon-king stage keeps its four reward cards (item ids), the cards turned (bit
-- n-1 for card n) and the picks left.
CREATE TABLE role_battle (
    role_id INTEGER PRIMARY KEY REFERENCES role (id) ON DELETE CASCADE,
    stage_id INTEGER NOT NULL,
    answer TEXT NOT NULL DEFAULT '',
    cards TEXT NOT NULL DEFAULT '',       -- "item,item,item,item"
    turned INTEGER NOT NULL DEFAULT 0,
    picks_left INTEGER NOT NULL DEFAULT 0
);

-- migration 7: the companions each role owns
-- One row per companion the role bought (a propBrother key); fighting is 1 while it is set to
-- go into battle, 0 while it rests.
CREATE TABLE role_brother (
    role_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    brother_id INTEGER NOT NULL,
    fighting INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (role_id, brother_id)
);

-- migration 8: each role's daily quest, running sweep and practice clock
-- The role's daily quest of the day: the day number (Unix days, UTC) the row belongs to, the
-- daily quests finished that day, the kind of the current one (1 to 8) and its status (1 under
-- way, 2 offered, 3 done and not yet claimed, 4 the day's ten used up).
CREATE TABLE role_daily_quest (
    role_id INTEGER PRIMARY KEY REFERENCES role (id) ON DELETE CASCADE,
    day INTEGER NOT NULL,
    finish_num INTEGER NOT NULL,
    kind INTEGER NOT NULL,
    status INTEGER NOT NULL
);
-- A sweep that runs: run k of total is due period x k seconds after started (Unix seconds),
-- and made once the client has asked for it (asked counts the runs asked for).
CREATE TABLE role_hook (
    role_id INTEGER PRIMARY KEY REFERENCES role (id) ON DELETE CASCADE,
    stage_id INTEGER NOT NULL,
    total INTEGER NOT NULL,
    done INTEGER NOT NULL,
    asked INTEGER NOT NULL DEFAULT 0,
    period INTEGER NOT NULL,
    started INTEGER NOT NULL
);
-- The Unix second the role's practice time counts from (the role's creation without a row).
CREATE TABLE role_practice (
    role_id INTEGER PRIMARY KEY REFERENCES role (id) ON DELETE CASCADE,
    since INTEGER NOT NULL
);

-- migration 9: what each role bought from the stores
-- One row per store good the role bought: how many times on the day (Unix days, UTC) of its
-- last purchase. A good of a store that refreshes daily counts again from a new day.
CREATE TABLE role_store_buy (
    role_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    good_id INTEGER NOT NULL,
    day INTEGER NOT NULL,
    bought INTEGER NOT NULL,
    PRIMARY KEY (role_id, good_id)
);

-- migration 10: the activity gifts and gift codes each role has claimed
-- kind 1 a level gift (key: the row's level), kind 2 an accumulated-recharge gift (key: the
-- row number from 1).
CREATE TABLE role_activity_claim (
    role_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    kind INTEGER NOT NULL,
    key INTEGER NOT NULL,
    claimed INTEGER NOT NULL,             -- Unix seconds
    PRIMARY KEY (role_id, kind, key)
);
-- A gift code of the data folder's gift_codes.json, taken once per role.
CREATE TABLE role_gift_code (
    role_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    code TEXT NOT NULL,
    claimed INTEGER NOT NULL,             -- Unix seconds
    PRIMARY KEY (role_id, code)
);

-- migration 11: leaderboard worships
-- One row per worship: the role that worshipped, the listed role it worshipped, the leaderboard
-- (1 arena, 2 level, 3 wealth, 4 combat power) and the day number (Unix days, UTC). A role has
-- five worships a day.
CREATE TABLE rank_worship (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    role_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    target_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    table_id INTEGER NOT NULL,
    day INTEGER NOT NULL
);
CREATE INDEX rank_worship_by_role ON rank_worship (role_id, day);
CREATE INDEX rank_worship_by_target ON rank_worship (target_id);

-- migration 12: guilds, their members, applications and money trees
-- A guild: wealth is what its members contributed; the money tree grows by watering and
-- levels up when its growth reaches level x 100.
CREATE TABLE guild (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE,
    tenet TEXT NOT NULL DEFAULT '',
    announce TEXT NOT NULL DEFAULT '',
    level INTEGER NOT NULL DEFAULT 1,
    reputation INTEGER NOT NULL DEFAULT 0,
    wealth INTEGER NOT NULL DEFAULT 0,
    wealth_today INTEGER NOT NULL DEFAULT 0,
    wealth_day INTEGER NOT NULL DEFAULT 0,
    initiator_id INTEGER NOT NULL,
    chief_id INTEGER NOT NULL,
    kick_num INTEGER NOT NULL DEFAULT 0,
    tree_level INTEGER NOT NULL DEFAULT 1,
    tree_growth INTEGER NOT NULL DEFAULT 0,
    created INTEGER NOT NULL              -- Unix seconds
);
-- A role belongs to one guild at most; position 1 chief, 2 deputy chief, 3 member.
CREATE TABLE guild_member (
    role_id INTEGER PRIMARY KEY REFERENCES role (id) ON DELETE CASCADE,
    guild_id INTEGER NOT NULL REFERENCES guild (id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    contribution INTEGER NOT NULL DEFAULT 0,
    tree_contribution INTEGER NOT NULL DEFAULT 0,
    joined INTEGER NOT NULL,
    last_login INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX guild_member_by_guild ON guild_member (guild_id, position, joined);
-- Applications waiting for a chief's or deputy's answer.
CREATE TABLE guild_apply (
    guild_id INTEGER NOT NULL REFERENCES guild (id) ON DELETE CASCADE,
    role_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    applied INTEGER NOT NULL,
    PRIMARY KEY (guild_id, role_id)
);
-- The money tree's log, oldest first.
CREATE TABLE guild_tree_log (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    guild_id INTEGER NOT NULL REFERENCES guild (id) ON DELETE CASCADE,
    line TEXT NOT NULL
);

-- migration 13: each role's daily rewards: its logins and sign-ins, its banquet, the daily stages' cool-downs
-- login_days counts the days the role logged in on (last_login_day is the Unix day of the last
-- one); report_bits holds the days of the current five-day sign-in cycle already claimed (bit
-- d-1 for day d) and report_day the Unix day of the last claim. The banquet: its own level
-- (raised by refreshes), its state (0 ready, 1 a guest, 2 hosting), the running banquet's level
-- and the Unix second it ends. The money tree and the heart demon may be entered again from
-- the Unix seconds money_tree_ready and xinmo_ready on.
CREATE TABLE role_dayreward (
    role_id INTEGER PRIMARY KEY REFERENCES role (id) ON DELETE CASCADE,
    login_days INTEGER NOT NULL DEFAULT 0,
    last_login_day INTEGER NOT NULL DEFAULT -1,
    report_bits INTEGER NOT NULL DEFAULT 0,
    report_day INTEGER NOT NULL DEFAULT -1,
    banquet_level INTEGER NOT NULL DEFAULT 1,
    banquet_state INTEGER NOT NULL DEFAULT 0,
    banquet_running_level INTEGER NOT NULL DEFAULT 1,
    banquet_ends INTEGER NOT NULL DEFAULT 0,
    money_tree_ready INTEGER NOT NULL DEFAULT 0,
    xinmo_ready INTEGER NOT NULL DEFAULT 0
);

-- migration 14: each role's claimed VIP gifts, treasure-hunt rings and sold items
-- One row per VIP gift the role has claimed: 0 the first-recharge gift, n that of VIP level n.
CREATE TABLE role_vip_gift (
    role_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    gift INTEGER NOT NULL,
    PRIMARY KEY (role_id, gift)
);
-- The prizes left in a role's treasure ring of a page (VIP level): how many draws each cell of
-- the page's drop list still has. A page without rows is full.
CREATE TABLE role_treasure_cell (
    role_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    page INTEGER NOT NULL,
    cell INTEGER NOT NULL,                -- 1..12
    remain INTEGER NOT NULL,
    PRIMARY KEY (role_id, page, cell)
);
-- What a role found in the treasure hunt, newest last (the server keeps the last 20).
CREATE TABLE role_treasure_record (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    role_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    item_id INTEGER NOT NULL,
    count INTEGER NOT NULL
);
-- The items a role sold to the shop, by buy-back slot (1..12, the oldest dropped first); the
-- item columns are those of role_item.
CREATE TABLE role_sold_item (
    role_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    slot INTEGER NOT NULL,
    item_id INTEGER NOT NULL,
    count INTEGER NOT NULL,
    bind INTEGER NOT NULL DEFAULT 1,
    strengthen_level INTEGER NOT NULL DEFAULT 1,
    engrave_level INTEGER NOT NULL DEFAULT 1,
    engrave_exp INTEGER NOT NULL DEFAULT 0,
    hole1 INTEGER NOT NULL DEFAULT 0,
    hole2 INTEGER NOT NULL DEFAULT 0,
    price INTEGER NOT NULL,               -- the silver paid for it, the buy-back price
    sold INTEGER NOT NULL,                -- Unix seconds
    PRIMARY KEY (role_id, slot)
);

-- migration 15: friends and private messages, mail, teams and messages to the GM
-- A friendship is two rows, one for each side. A request waits until the asked role answers.
CREATE TABLE role_friend (
    role_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    friend_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    PRIMARY KEY (role_id, friend_id)
);
CREATE TABLE friend_request (
    from_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    to_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    PRIMARY KEY (from_id, to_id)
);
CREATE TABLE private_message (
    id INTEGER PRIMARY KEY,
    source_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    target_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    text TEXT NOT NULL,
    sent INTEGER NOT NULL
);
-- A mail kept for a role: state 0 unread, 1 read; the attachments as the client's item text
-- ("1,item,count,0,strengthen,save type" entries joined by ";") and an amount of silver, both
-- emptied once taken into the bag.
CREATE TABLE mail (
    id INTEGER PRIMARY KEY,
    role_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    type INTEGER NOT NULL DEFAULT 1,
    state INTEGER NOT NULL DEFAULT 0,
    sent INTEGER NOT NULL,
    sender_name TEXT NOT NULL,
    sender_id INTEGER NOT NULL DEFAULT 0,
    title TEXT NOT NULL,
    content TEXT NOT NULL,
    money INTEGER NOT NULL DEFAULT 0,
    items TEXT NOT NULL DEFAULT '',
    op_text TEXT NOT NULL DEFAULT ''
);
-- A team: its leader and its members in the order they joined (the leader first).
CREATE TABLE team (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    leader_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE
);
CREATE TABLE team_member (
    team_id INTEGER NOT NULL REFERENCES team (id) ON DELETE CASCADE,
    role_id INTEGER PRIMARY KEY REFERENCES role (id) ON DELETE CASCADE,
    joined INTEGER NOT NULL
);
-- Invitations and applications waiting for their answer.
CREATE TABLE team_offer (
    from_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    to_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    kind INTEGER NOT NULL,
    PRIMARY KEY (from_id, to_id, kind)
);
CREATE TABLE gm_message (
    id INTEGER PRIMARY KEY,
    role_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    kind INTEGER NOT NULL,
    text TEXT NOT NULL,
    sent INTEGER NOT NULL
);

-- migration 16: the offline arena's ladder and fight records
-- One row per role on the arena ladder: its place (1 the best; every role has one from the
-- first arena request on, those without one placed after the last in the order they were
-- created), its winning streak, the Unix second its challenge cool-down ends, and the Unix
-- second it last claimed its rank reward (a role placed new waits for the next reward time).
CREATE TABLE arena_rank (
    role_id INTEGER PRIMARY KEY REFERENCES role (id) ON DELETE CASCADE,
    rank INTEGER NOT NULL UNIQUE,
    series INTEGER NOT NULL DEFAULT 0,
    cd_until INTEGER NOT NULL DEFAULT 0,
    reward_claimed INTEGER NOT NULL DEFAULT 0
);
-- One row per fight a role took part in, as that role saw it.
CREATE TABLE arena_record (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    role_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    challenger INTEGER NOT NULL,          -- 1 the role challenged, 0 it was challenged
    other_id INTEGER NOT NULL,
    other_name TEXT NOT NULL,
    win INTEGER NOT NULL,                 -- 1 the role won
    rank_before INTEGER NOT NULL,
    rank_after INTEGER NOT NULL,
    at INTEGER NOT NULL                   -- Unix seconds
);
CREATE INDEX arena_record_by_role ON arena_record (role_id, id);

-- migration 17: each role's drawn escort envoy, and the escorts on the road
CREATE TABLE role_escort (
    role_id INTEGER PRIMARY KEY REFERENCES role (id) ON DELETE CASCADE,
    stage INTEGER NOT NULL DEFAULT 1   -- the envoy (1 to 5) drawn for the next escort
);
-- An escort runs from started to ends (Unix seconds) and pays its owner what it still carries
-- once it ends (paid 1 after that); a robbery takes its gain off the money.
CREATE TABLE escort (
    id INTEGER PRIMARY KEY,            -- the escort's serial
    role_id INTEGER NOT NULL REFERENCES role (id) ON DELETE CASCADE,
    envoy INTEGER NOT NULL,
    started INTEGER NOT NULL,
    ends INTEGER NOT NULL,
    money INTEGER NOT NULL,
    robbed INTEGER NOT NULL DEFAULT 0,
    robber_id INTEGER NOT NULL DEFAULT 0,
    paid INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX escort_running ON escort (paid, ends);

-- migration 18: each role's cross-server PvP state
-- Fighting spirit: the points stored at zhanyi_at (Unix seconds) on day zhanyi_day (Unix days,
-- UTC); one point comes back every 15 minutes up to 5, and a new day starts at 5. xinfa sets
-- the role's realm; reward_day is the day the realm's daily reward was last taken (-1: never).
CREATE TABLE role_pvp (
    role_id INTEGER PRIMARY KEY REFERENCES role (id) ON DELETE CASCADE,
    zhanyi INTEGER NOT NULL,
    zhanyi_at INTEGER NOT NULL,
    zhanyi_day INTEGER NOT NULL,
    xinfa INTEGER NOT NULL DEFAULT 0,
    reward_day INTEGER NOT NULL DEFAULT -1
);

-- migration 19: banquets between roles and the participation cool-down
-- A running banquet: its host, its level and the Unix second it ends; its guests by seat (1..4,
-- the order they joined). participate_ready: the role joins no banquet before that Unix second.
CREATE TABLE banquet (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    host_id INTEGER NOT NULL UNIQUE REFERENCES role (id) ON DELETE CASCADE,
    level INTEGER NOT NULL,
    ends INTEGER NOT NULL
);
CREATE INDEX banquet_ends ON banquet (ends);
CREATE TABLE banquet_guest (
    banquet_id INTEGER NOT NULL REFERENCES banquet (id) ON DELETE CASCADE,
    role_id INTEGER PRIMARY KEY REFERENCES role (id) ON DELETE CASCADE,
    seat INTEGER NOT NULL
);
ALTER TABLE role_dayreward ADD COLUMN participate_ready INTEGER NOT NULL DEFAULT 0;
