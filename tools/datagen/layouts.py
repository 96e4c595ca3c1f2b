"""The battle HUD's layout records (src/legacy/Data/layouts/*.json, layouts.json and
layout_custom_classes.json); datagen.py writes them with the tables."""

full = {"percentWidth": 100, "percentHeight": 100, "touchChildren": True}
pct = {"percentWidth": 100, "percentHeight": 100}


def C(cls, name=None, children=None, **kw):
    r = {"class": cls}
    if name:
        r["name"] = name
    r.update(kw)
    if children is not None:
        r["children"] = children
    return r


def bg(**kw):
    return C("KzBattleDramaConversationBackground", standalone=True, texture="battleui_drama_bg", width=960,
             height=140, horizontalAlign="center", verticalAlign="middle", touchEnabled=True, **kw)


def img(name, tex, size):
    return C("UIImage", name, texture=tex, width=size, height=size, horizontalAlign="center", verticalAlign="middle")


def skill(n, right, bottom, width):
    return C("UIFile", "skill%d" % n, customClass="KzBattleGamepadWeapon", symbol="gamepad_skill_button",
             standalone=True, horizontalAlign="right", right=right, verticalAlign="bottom", bottom=bottom,
             width=width, height=90, touchEnabled=True, touchOffsetX=-0.5, touchOffsetY=-0.5,
             clickHandler="launch_skill_handler")


def pad_button(cls, name, tex, size, right, bottom, box, handler):
    return C(cls, name, [C("UIButton", texture=tex, width=size, height=size, horizontalAlign="center",
                           verticalAlign="middle")],
             standalone=True, horizontalAlign="right", right=right, verticalAlign="bottom", bottom=bottom, width=box,
             height=box, touchEnabled=True, touchOffsetX=-0.5, touchOffsetY=-0.5, clickHandler=handler)


def lbl(name, **kw):
    return C("UILabelTTF", name, **dict({"text": "", "fontSize": 18}, **kw))


def bar(name, tex, **kw):
    return C("UIProgressTimer", name, texture=tex, percentage=100, midpointX=0, midpointY=0.5, changeRateX=1,
             changeRateY=0, type=1, **kw)


def button(name, tex, handler, right):
    return C("UIButton", name, texture=tex, clickHandler=handler, touchEnabled=True, horizontalAlign="right",
             right=right, verticalAlign="top", top=40, width=80, height=80)


def friend(name, top):
    # Left-aligned inside the panel, so that "name  level" stays on the screen.
    return C("KzBattleLayout_FriendState", name, [lbl("level", anchorX=0, x=10),
                                                  bar("hp", "battleui_hp_bar", anchorX=0, x=10, y=-20)],
             standalone=True, horizontalAlign="left", verticalAlign="top", top=top, width=200, height=50)


def records():
    out = {}
    out["layouts/layout_battle_drama_conversation"] = {"symbol": "battle_drama_conversation", "root": C(
        "UILayer", "剧情对话", [
            C("UILayer", "layer_top", [bg(rotation=-180)], percentWidth=100, height=140, verticalAlign="top",
              top=-140),
            C("UILayer", "layer_bottom", [
                bg(),
                C("UILabelTTF", "role_name", text="灵狐", fontSize=27, fontColor=[255, 102, 0], anchorX=0,
                  anchorY=0.5, x=180, y=110),
                C("UILabelTTF", "content", text="师父，前面好像有妖怪。", fontSize=22, fontColor=[255, 255, 255],
                  width=454, anchorX=0, anchorY=1, x=200, y=90)],
              percentWidth=100, height=140, verticalAlign="bottom", bottom=-140)], **full)}
    out["layouts/layout_battle_drama_story"] = {"symbol": "battle_drama_story", "root": C("UILayer", "剧情故事", [
        C("UILayerColor", "subtitle", [lbl("story", text="五百年前，齐天大圣大闹天宫……", fontSize=20,
                                           fontColor=[255, 255, 255], horizontalAlign="center", y=360)],
          color=[0, 0, 0], opacity=255, **pct)], **full)}
    out["layouts/layout_gamepad"] = {"symbol": "gamepad", "root": C("UILayer", "gamepad", [
        C("KzBattleGamepadWheel", "wheel", [img("pad", "gamepad_active", 178),
                                            img("indicator", "gamepad_indicate", 107),
                                            img("normal", "gamepad_normal", 146)],
          standalone=True, horizontalAlign="left", verticalAlign="bottom", width=350, height=350, touchEnabled=True),
        skill(1, 299, 47, 100), skill(2, 203.45, 157.95, 90), skill(3, 113, 212, 90), skill(4, 12, 222, 90),
        pad_button("KzBattleGamepadAttack", "normal_attack", "battleui_attack", 130, 26, 36, 160,
                   "normal_attack_handler"),
        pad_button("KzBattleGamepadJump", "jump_attack", "battleui_jump", 82, 194, 46, 100, "jump_attack_handler")],
        **full)}
    out["layouts/layout_gamepad_skill_button"] = {"symbol": "gamepad_skill_button", "root": C(
        "UILayer", "gamepad_skill_button", [
            C("UIImage", "icon", texture="icon_skill_1_1", width=66, height=66),
            C("UIImage", texture="battleui_skill_bg", width=76, height=76),
            C("UIProgressTimer", "progress", texture="battleui_skill_cd_timer", width=64, height=64, percentage=100,
              midpointX=0.5, midpointY=0.5, changeRateX=0, changeRateY=0, type=0)],
        width=76, height=76, touchEnabled=True, touchOffsetX=-0.5, touchOffsetY=-0.5)}
    out["layouts/layout_test"] = {"symbol": "test", "root": C("UILayer", "案例测试", [
        C("UICheckBox", "check", texture="checkbox_off", selectedTexture="checkbox_on", selected=False, x=100, y=500),
        C("UISlider", "slider", x=100, y=400, width=300, height=30),
        C("UIHLayer", "row", [C("UICheckBox", texture="checkbox_off", selectedTexture="checkbox_on")
                            for _ in range(5)], gap=6, x=100, y=300),
        lbl("label", text="案例测试", x=100, y=200)], **full)}
    hud = C("UILayer", "ui", [
        C("UIFile", "gamepad", customClass="UILayer", symbol="gamepad", standalone=True, touchChildren=True, **pct),
        # The bars start right of the portrait and run under their texts, which are centred on
        # them; the level stands under the portrait's lower edge.
        C("KzBattleLayout_MyState", "my", [C("UIImage", "portrait", texture="icon_portrait_L1", x=50, y=-50),
                                           lbl("level", x=50, y=-102),
                                           bar("hp", "battleui_hp_bar", anchorX=0, x=100, y=-40),
                                           bar("mp", "battleui_mp_bar", anchorX=0, x=100, y=-60),
                                           lbl("hp_txt", x=180, y=-40), lbl("mp_txt", x=180, y=-60)],
          standalone=True, horizontalAlign="left", verticalAlign="top", width=300, height=110),
        C("KzBattleLayout_EnemyState", "enemy", [bar("hp", "battleui_enemy_hp_bar"), lbl("hp_txt", y=-20),
                                                 lbl("name", y=20)],
          standalone=True, horizontalAlign="center", verticalAlign="top", top=20, width=400, height=60),
        # Below the own panel.
        friend("friend1", 230), friend("friend2", 300),
        C("KzBattleTimer", "timer", [lbl("timer", text="00:00", fontSize=24)], standalone=True, horizontalAlign="center",
          verticalAlign="top", top=90, width=120, height=40),
        C("UILayer", "combo_layer", [lbl("combo", text="0", fontSize=36, fontColor=[255, 204, 0])],
          horizontalAlign="right", right=40, verticalAlign="middle", middle=120, width=160, height=60),
        C("UICheckBox", "auto_fight", texture="battleui_auto_off", selectedTexture="battleui_auto_on",
          # In the top row, left of the back and reload buttons and right of the enemy panel,
          # above the field where the fighters' names go.
          selected=False, changeListener="auto_fight_change_handler", touchEnabled=True, horizontalAlign="right",
          right=280, verticalAlign="top", top=40, width=80, height=80),
        C("UILayer", "auto_fight_layer", [C("UIImage", texture="battleui_auto_fighting")], horizontalAlign="center",
          verticalAlign="bottom", bottom=160, width=200, height=40),
        button("back_button", "battleui_back", "back_button_handler", 40),
        button("reload_button", "battleui_reload", "reload_button_click_handler", 200),
        lbl("level_label", fontSize=22, horizontalAlign="center", verticalAlign="top", top=140)],
        touchChildren=True, **pct)
    out["layouts/layout_battle_scene"] = {"symbol": "battle_scene", "root": C("UILayer", "battle_scene", [
        C("KzBattleMap", "battle", [C("UIImage", "background", width=2040, height=640, anchorX=0, anchorY=0),
                                    C("UILayer", "bottom_layer", **pct),
                                    # A resource name: the shared frames' picture under the resource root.
                                    C("UIBatch", "shadow_layer", path="res/images/frameui/frameui.png", capacity=10,
                                      **pct),
                                    C("UILayer", "role_layer", **pct), C("UILayer", "hurt_layer", **pct)],
          standalone=True, relative=True, width=960, height=640, touchEnabled=False, touchChildren=False),
        hud,
        C("UIFile", "conversation", customClass="UILayer", symbol="battle_drama_conversation", standalone=True,
          touchChildren=True, **pct),
        C("UILayerColor", "drama", color=[0, 0, 0], opacity=0, touchEnabled=True, **pct),
        C("UILayerColor", "cover", color=[0, 0, 0], opacity=0, **pct)], **full)}
    out["layouts"] = {"order": ["test", "battle_drama_conversation", "battle_drama_story", "gamepad",
                                "gamepad_skill_button", "battle_scene"]}
    out["layout_custom_classes"] = {"creators": [
        {"class": c, "base": b} for c, b in [
            ("KzBattleDramaConversationBackground", "UIImage"), ("KzBattleGamepadAttack", "KzBattleGamepadButton"),
            ("KzBattleGamepadJump", "KzBattleGamepadButton"), ("KzBattleGamepadWeapon", "KzBattleGamepadButton"),
            ("KzBattleGamepadWheel", "UILayer"), ("KzBattleLayout_EnemyState", "UILayer"),
            ("KzBattleLayout_FriendState", "UILayer"), ("KzBattleLayout_MyState", "UILayer"),
            ("KzBattleMap", "UILayer"), ("KzBattleTimer", "UILayer")]]}
    return out
