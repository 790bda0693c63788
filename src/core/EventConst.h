/*
 * Gives code that raises an event and code that handles it one shared spelling that the compiler
 * checks; a mistyped constant fails to build, while a mistyped literal is just a different string.
 * The values are views of string literals, which live as long as the program, so they can be
 * stored and passed on without copying the text. ALL_EVENTS repeats the constants by hand and
 * nothing ties the two together, so a new event needs its constant, its entry in the array and a
 * larger array size.
 */
#pragma once
// The vocabulary of the event bus: every event name the game raises or
// handles, and the three handler priorities. Each name's value is the
// constant's own name in lower case, so a name read from a log or a script
// maps straight back to its constant.
#include <array>
#include <string_view>

namespace core::EventConst {

// The priorities are plain ints and not an enum, so the type itself does not limit a value to
// these three, and a number such as 7 lies between middle and high.
inline constexpr int PRIO_HIGH = 10;
inline constexpr int PRIO_MIDDLE = 5;  // the default of every registration
inline constexpr int PRIO_LOW = 1;

// Views compare by content, so a std::string read at run time equals the constant when its
// characters match, wherever they are stored. Being constexpr, the names can also be used in
// compile-time checks, and inline lets many source files include them without duplicate
// definitions.
inline constexpr std::string_view SCENE_EXIT = "scene_exit";
inline constexpr std::string_view MOVE_MAP_VIEW = "move_map_view";
inline constexpr std::string_view MOVE_TO_NODE = "move_to_node";
inline constexpr std::string_view MOVE_TO_POS = "move_to_pos";
inline constexpr std::string_view HIDE_ALL_VIEW = "hide_all_view";
// Showing and hiding are two names here and not one name with a flag, so code that reacts to both
// has to refer to both constants. The same holds for the other show and hide names below.
inline constexpr std::string_view GENERAL_SHOW_MOVE_RANGE = "general_show_move_range";
inline constexpr std::string_view GENERAL_HIDE_MOVE_RANGE = "general_hide_move_range";
// This text also occurs inside "plot_show_general_move", so a plain search of a log for it finds
// both events. Compare complete names to tell them apart.
inline constexpr std::string_view GENERAL_MOVE = "general_move";
inline constexpr std::string_view GENERAL_AI_MOVE = "general_ai_move";
inline constexpr std::string_view GENERAL_SMALLMAP_SHOW = "general_smallmap_show";
inline constexpr std::string_view GENERAL_SMALLMAP_MOVE = "general_smallmap_move";
inline constexpr std::string_view GENERAL_SMALLMAP_DONE = "general_smallmap_done";
inline constexpr std::string_view GENERAL_SMALLMAP_REFRESH = "general_smallmap_refresh";
inline constexpr std::string_view GENERAL_DIE = "general_die";
inline constexpr std::string_view GENERAL_SHOW_MENU = "general_show_menu";
inline constexpr std::string_view GENERAL_SHOW_TILE_VIEW = "general_show_tile_view";
inline constexpr std::string_view GENERAL_SHOW_ATTACK_RANGE = "general_show_attack_range";
// The big range has a show name of its own but no hide name of its own: GENERAL_HIDE_ATTACK_RANGE
// is the only hide name for attack ranges in this list.
inline constexpr std::string_view GENERAL_SHOW_BIG_ATTACK_RANGE = "general_show_big_attack_range";
inline constexpr std::string_view GENERAL_HIDE_ATTACK_RANGE = "general_hide_attack_range";
inline constexpr std::string_view GENERAL_SHOW_MAGIC_RANGE = "general_show_magic_range";
inline constexpr std::string_view GENERAL_HIDE_MAGIC_RANGE = "general_hide_magic_range";
inline constexpr std::string_view GENERAL_SHOW_ITEM_RANGE = "general_show_item_range";
inline constexpr std::string_view GENERAL_HIDE_ITEM_RANGE = "general_hide_item_range";
// This value is the beginning of the next one, "general_action_cancel_no_animation". A test with
// starts_with would take the second event for the first, so names have to be compared whole.
inline constexpr std::string_view GENERAL_ACTION_CANCEL = "general_action_cancel";
inline constexpr std::string_view GENERAL_ACTION_CANCEL_NO_ANIMATION = "general_action_cancel_no_animation";
inline constexpr std::string_view GENERAL_ACTION_STOP = "general_action_stop";
inline constexpr std::string_view GENERAL_ACTION_DONE = "general_action_done";
inline constexpr std::string_view GENERAL_SHOW_MAGIC_MENU = "general_show_magic_menu";
inline constexpr std::string_view GENERAL_SHOW_ITEM_MENU = "general_show_item_menu";
inline constexpr std::string_view GENERAL_HP_CHANGE = "general_hp_change";
inline constexpr std::string_view GENERAL_LEVELUP = "general_levelup";
inline constexpr std::string_view GENERAL_ARMYUP = "general_armyup";
inline constexpr std::string_view SHOW_ATTACK_PREVIEW = "show_attack_preview";
inline constexpr std::string_view HIDE_ATTACK_PREVIEW = "hide_attack_preview";
inline constexpr std::string_view SHOW_MAGIC_PREVIEW = "show_magic_preview";
inline constexpr std::string_view HIDE_MAGIC_PREVIEW = "hide_magic_preview";
// One show name stands against two hide names, so code that hides has to choose between the enemy
// and the player constant; there is no name that covers both.
inline constexpr std::string_view SHOW_HURT_VIEW = "show_hurt_view";
inline constexpr std::string_view HIDE_ENEMY_HURT_VIEW = "hide_enemy_hurt_view";
inline constexpr std::string_view HIDE_PLAYER_HURT_VIEW = "hide_player_hurt_view";
inline constexpr std::string_view TOUCH_MAGIC_BOX = "touch_magic_box";
inline constexpr std::string_view TOUCH_ATTACK_BOX = "touch_attack_box";
inline constexpr std::string_view ADD_NONTOUCH_LAYER = "add_nontouch_layer";
inline constexpr std::string_view REMOVE_NONTOUCH_LAYER = "remove_nontouch_layer";
// REFRESH_ALL_GENERALS and REFRESH_GENERALS are unrelated as strings, as neither is the beginning
// of the other. Code that must react to either has to name both.
inline constexpr std::string_view REFRESH_ALL_GENERALS = "refresh_all_generals";
inline constexpr std::string_view REFRESH_GENERALS = "refresh_generals";
inline constexpr std::string_view HIGHLIGHT_RANGE = "highlight_range";
inline constexpr std::string_view HIGHLIGHT_GENERAL = "highlight_general";
inline constexpr std::string_view CHAT_DIALOG = "chat_dialog";
inline constexpr std::string_view PLOT_SHOW_DIALOG = "plot_show_dialog";
inline constexpr std::string_view PLOT_GENERAL_ACTION = "plot_general_action";
inline constexpr std::string_view PLOT_SHOW_GENERAL_ATTACK = "plot_show_general_attack";
// Three of the following names begin with this value: those ending in "_attack", "_move" and
// "_action_done". Any filter by prefix on "plot_show_general" would therefore catch four events
// and not one.
inline constexpr std::string_view PLOT_SHOW_GENERAL = "plot_show_general";
inline constexpr std::string_view PLOT_SHOW_GENERAL_MOVE = "plot_show_general_move";
inline constexpr std::string_view PLOT_SHOW_GENERAL_ACTION_DONE = "plot_show_general_action_done";
inline constexpr std::string_view PLOT_SKIP_PLAYER_TURN = "plot_skip_player_turn";
inline constexpr std::string_view PLOT_ADD_FIRE = "plot_add_fire";
inline constexpr std::string_view MAGIC_ADD_FIRE = "magic_add_fire";
inline constexpr std::string_view PLOT_SHOW_SPECIAL_ANIMATION = "plot_show_special_animation";
inline constexpr std::string_view PLOT_ADD_STATUS = "plot_add_status";
inline constexpr std::string_view PLOT_ADD_ITEM = "plot_add_item";
inline constexpr std::string_view PLOT_FACE_TO_FACE = "plot_face_to_face";
// The spelling CONDTION is carried into the value, here and in both PLOT_CHECK_CONDTION names.
// Text that names these events has to match it letter for letter, since "condition" does not
// compare equal. Changing it means changing the constant, its value, its ALL_EVENTS entry and
// every script or log reader that uses the text.
inline constexpr std::string_view PLOT_SHOW_BATTLE_CONDTION_LAYER = "plot_show_battle_condtion_layer";
inline constexpr std::string_view PLOT_SHOW_BATTLE_WIN_LAYER = "plot_show_battle_win_layer";
inline constexpr std::string_view PLOT_SHOW_BATTLE_LOSE_LAYER = "plot_show_battle_lose_layer";
inline constexpr std::string_view PLOT_CHANGE_AI = "plot_change_ai";
inline constexpr std::string_view PLOT_RANGE_CHANGE_AI = "plot_range_change_ai";
inline constexpr std::string_view PLOT_GENERAL_STATUS_CHANGE = "plot_general_status_change";
inline constexpr std::string_view PLOT_GENERAL_RETREAT = "plot_general_retreat";
inline constexpr std::string_view PLOT_RANGE_RETREAT = "plot_range_retreat";
// Differs from the next name by a single "s" in GENERALS. Both constants exist, so picking the
// wrong one still compiles; check the letter when using either.
inline constexpr std::string_view PLOT_GENERAL_DISAPPEAR = "plot_general_disappear";
inline constexpr std::string_view PLOT_GENERALS_DISAPPEAR = "plot_generals_disappear";
inline constexpr std::string_view PLOT_GENERAL_INIT_EQUIP = "plot_general_init_equip";
inline constexpr std::string_view PLOT_GENERAL_ADD_LEVEL = "plot_general_add_level";
inline constexpr std::string_view PLOT_GENERAL_REBORN = "plot_general_reborn";
inline constexpr std::string_view PLOT_CHECK_CONDTION = "plot_check_condtion";
// The trailing 2 is part of the name and not an argument. "plot_check_condtion" has 19 characters
// and this value has 20, so the two never compare equal, and a handler has to be registered for
// each one it should receive.
inline constexpr std::string_view PLOT_CHECK_CONDTION2 = "plot_check_condtion2";
inline constexpr std::string_view PLOT_RANGE_CHANGE_STATUS = "plot_range_change_status";
inline constexpr std::string_view PLOT_ALL_GENERALS_RECOVER = "plot_all_generals_recover";
inline constexpr std::string_view PLOT_SHOW_CHOICES = "plot_show_choices";
inline constexpr std::string_view PLOT_PLAYER_INIT = "plot_player_init";
inline constexpr std::string_view PLOT_SHOW_PLAYER_RETREATWORDS = "plot_show_player_retreatwords";
inline constexpr std::string_view PLOT_ADD_OBSTACLE = "plot_add_obstacle";
inline constexpr std::string_view PLOT_ADD_CAREERISM = "plot_add_careerism";
// The ten names from here to PK_OVER share the prefix "pk_", which no other name in the list has,
// so for this group a test on the prefix does pick out exactly its members.
inline constexpr std::string_view PK_SHOW_VIEW = "pk_show_view";
inline constexpr std::string_view PK_PREPARE = "pk_prepare";
inline constexpr std::string_view PK_GENERAL_SHOW = "pk_general_show";
inline constexpr std::string_view PK_SHOW_START = "pk_show_start";
inline constexpr std::string_view PK_SHOW_DIALOG = "pk_show_dialog";
inline constexpr std::string_view PK_GENERAL_ACTION = "pk_general_action";
inline constexpr std::string_view PK_GENERAL_ATTACK = "pk_general_attack";
inline constexpr std::string_view PK_GENERAL_ATTACK2 = "pk_general_attack2";
inline constexpr std::string_view PK_GENERAL_DIE = "pk_general_die";
inline constexpr std::string_view PK_OVER = "pk_over";
// AudioMgr::install registers a handler under this name, and AudioMgr::reset takes it off again.
// Raising the event makes that handler stop the music, forget the current track record and stop
// every sound, so anything that should still be heard has to be started after it has run.
inline constexpr std::string_view PLOT_OVER = "plot_over";
inline constexpr std::string_view SHOW_BIG_ATTACK = "show_big_attack";
// Begins with "battle_start", which is the full value of BATTLE_START further down, so these two
// also need a whole-name comparison.
inline constexpr std::string_view BATTLE_START_PLOT_DONE = "battle_start_plot_done";
inline constexpr std::string_view NEXT_PLOT = "next_plot";
inline constexpr std::string_view ADD_PLAYER = "add_player";
inline constexpr std::string_view SET_PLAYER_EQUIPS = "set_player_equips";
inline constexpr std::string_view SET_SCENE_NAME = "set_scene_name";
inline constexpr std::string_view SET_PLOT_TITLE = "set_plot_title";
inline constexpr std::string_view SHOW_PLOT_MENU = "show_plot_menu";
inline constexpr std::string_view ROLE_PRESSED_PLOT = "role_pressed_plot";
inline constexpr std::string_view FIGHT_PRESSED_PLOT = "fight_pressed_plot";
inline constexpr std::string_view BATTLE_OVER = "battle_over";
inline constexpr std::string_view BATTLE_START = "battle_start";
inline constexpr std::string_view FIGHT_PREPARE_DONE = "fight_prepare_done";
inline constexpr std::string_view GENERAL_BUTTON_PRESSED = "general_button_pressed";
inline constexpr std::string_view GENERAL_INFO_REFRESHED = "general_info_refreshed";
inline constexpr std::string_view UPDATE_SCENE_INDEX = "update_scene_index";
inline constexpr std::string_view UPDATE_SECTION_INDEX = "update_section_index";
inline constexpr std::string_view NEW_GAME = "new_game";
// The text "save_data" ends this value and begins "save_data2". Searching for it as a substring
// finds three events, AUTO_SAVE_DATA, SAVE_DATA and SAVE_DATA2, where an equality test finds one.
inline constexpr std::string_view AUTO_SAVE_DATA = "auto_save_data";
inline constexpr std::string_view SAVE_DATA = "save_data";
inline constexpr std::string_view LOAD_DATA = "load_data";
// SAVE_DATA2 and LOAD_DATA2 are a second pair beside SAVE_DATA and LOAD_DATA, told apart only by
// the final digit. A handler registered for one pair needs its own registration for the other.
inline constexpr std::string_view SAVE_DATA2 = "save_data2";
inline constexpr std::string_view LOAD_DATA2 = "load_data2";
inline constexpr std::string_view SHOW_WEATHER = "show_weather";
// A generals row of the home base's equipment screen: the general's uid (the
// story camp's screen has UI_CAMP_GENERAL_SELECTED).
inline constexpr std::string_view UI_GENERAL_SELECTED = "ui_general_selected";
inline constexpr std::string_view UI_EQUIP_SELECTED = "ui_equip_selected";
inline constexpr std::string_view UI_SHOP_ITEM_SELECTED = "ui_shop_item_selected";
inline constexpr std::string_view SPLOT_UI_ENABLED = "splot_ui_enabled";
inline constexpr std::string_view PUT_EQUIP_TO_WJ = "put_equip_to_wj";
// The digit stands in the middle of this name and the next two, so a name cannot be formed by
// adding a number at the end: 2 belongs to "put_equip2_to_list". PUT_EQUIP_TO_WJ above has no
// numbered forms.
inline constexpr std::string_view PUT_EQUIP1_TO_LIST = "put_equip1_to_list";
inline constexpr std::string_view PUT_EQUIP2_TO_LIST = "put_equip2_to_list";
inline constexpr std::string_view PUT_EQUIP3_TO_LIST = "put_equip3_to_list";
inline constexpr std::string_view BUY_ITEM = "buy_item";
inline constexpr std::string_view SELL_ITEM = "sell_item";
inline constexpr std::string_view START_UI = "start_ui";
inline constexpr std::string_view RE_INIT_NEIZHENG = "re_init_neizheng";
inline constexpr std::string_view REFRESH_BIGMAP = "refresh_bigmap";
inline constexpr std::string_view DISABLE_BUTTON_NEIZHENG = "disable_button_neizheng";
inline constexpr std::string_view OPEN_ATTACK_CITY_UI = "open_attack_city_ui";
inline constexpr std::string_view START_WAR = "start_war";
// START_WAR2 is an event separate from START_WAR, and code that should answer both has to list
// both constants. OPEN_DIAOBING_UI and OPEN_DIAOBING_UI2 below follow the same pattern.
inline constexpr std::string_view START_WAR2 = "start_war2";
inline constexpr std::string_view OPEN_XUAN_REN_UI = "open_xuan_ren_ui";
inline constexpr std::string_view OPEN_ZHAOBING_UI = "open_zhaobing_ui";
inline constexpr std::string_view OPEN_DIAOBING_UI = "open_diaobing_ui";
// Counted from zero, this is entry 138 of ALL_EVENTS, and the constant below is entry 139, the
// last of 140. Adding a new name after that one keeps the earlier positions, while inserting one
// higher up shifts all that follow. An entry beyond the stated size does not compile, but a size
// larger than the number of entries does: the array then ends in empty views, which a loop over it
// would meet as if they were names.
inline constexpr std::string_view OPEN_DIAOBING_UI2 = "open_diaobing_ui2";
// A general cell of the story camp's equipment screen: the cell itself.
inline constexpr std::string_view UI_CAMP_GENERAL_SELECTED = "ui_camp_general_selected";

// Every event name, in the order of definition above.
// clang-format off
inline constexpr std::array<std::string_view, 140> ALL_EVENTS = {
    SCENE_EXIT, MOVE_MAP_VIEW, MOVE_TO_NODE,
    MOVE_TO_POS, HIDE_ALL_VIEW, GENERAL_SHOW_MOVE_RANGE,
    GENERAL_HIDE_MOVE_RANGE, GENERAL_MOVE, GENERAL_AI_MOVE,
    GENERAL_SMALLMAP_SHOW, GENERAL_SMALLMAP_MOVE, GENERAL_SMALLMAP_DONE,
    GENERAL_SMALLMAP_REFRESH, GENERAL_DIE, GENERAL_SHOW_MENU,
    GENERAL_SHOW_TILE_VIEW, GENERAL_SHOW_ATTACK_RANGE, GENERAL_SHOW_BIG_ATTACK_RANGE,
    GENERAL_HIDE_ATTACK_RANGE, GENERAL_SHOW_MAGIC_RANGE, GENERAL_HIDE_MAGIC_RANGE,
    GENERAL_SHOW_ITEM_RANGE, GENERAL_HIDE_ITEM_RANGE, GENERAL_ACTION_CANCEL,
    GENERAL_ACTION_CANCEL_NO_ANIMATION, GENERAL_ACTION_STOP, GENERAL_ACTION_DONE,
    GENERAL_SHOW_MAGIC_MENU, GENERAL_SHOW_ITEM_MENU, GENERAL_HP_CHANGE,
    GENERAL_LEVELUP, GENERAL_ARMYUP, SHOW_ATTACK_PREVIEW,
    HIDE_ATTACK_PREVIEW, SHOW_MAGIC_PREVIEW, HIDE_MAGIC_PREVIEW,
    SHOW_HURT_VIEW, HIDE_ENEMY_HURT_VIEW, HIDE_PLAYER_HURT_VIEW,
    TOUCH_MAGIC_BOX, TOUCH_ATTACK_BOX, ADD_NONTOUCH_LAYER,
    REMOVE_NONTOUCH_LAYER, REFRESH_ALL_GENERALS, REFRESH_GENERALS,
    HIGHLIGHT_RANGE, HIGHLIGHT_GENERAL, CHAT_DIALOG,
    PLOT_SHOW_DIALOG, PLOT_GENERAL_ACTION, PLOT_SHOW_GENERAL_ATTACK,
    PLOT_SHOW_GENERAL, PLOT_SHOW_GENERAL_MOVE, PLOT_SHOW_GENERAL_ACTION_DONE,
    PLOT_SKIP_PLAYER_TURN, PLOT_ADD_FIRE, MAGIC_ADD_FIRE,
    PLOT_SHOW_SPECIAL_ANIMATION, PLOT_ADD_STATUS, PLOT_ADD_ITEM,
    PLOT_FACE_TO_FACE, PLOT_SHOW_BATTLE_CONDTION_LAYER, PLOT_SHOW_BATTLE_WIN_LAYER,
    PLOT_SHOW_BATTLE_LOSE_LAYER, PLOT_CHANGE_AI, PLOT_RANGE_CHANGE_AI,
    PLOT_GENERAL_STATUS_CHANGE, PLOT_GENERAL_RETREAT, PLOT_RANGE_RETREAT,
    PLOT_GENERAL_DISAPPEAR, PLOT_GENERALS_DISAPPEAR, PLOT_GENERAL_INIT_EQUIP,
    PLOT_GENERAL_ADD_LEVEL, PLOT_GENERAL_REBORN, PLOT_CHECK_CONDTION,
    PLOT_CHECK_CONDTION2, PLOT_RANGE_CHANGE_STATUS, PLOT_ALL_GENERALS_RECOVER,
    PLOT_SHOW_CHOICES, PLOT_PLAYER_INIT, PLOT_SHOW_PLAYER_RETREATWORDS,
    PLOT_ADD_OBSTACLE, PLOT_ADD_CAREERISM, PK_SHOW_VIEW,
    PK_PREPARE, PK_GENERAL_SHOW, PK_SHOW_START,
    PK_SHOW_DIALOG, PK_GENERAL_ACTION, PK_GENERAL_ATTACK,
    PK_GENERAL_ATTACK2, PK_GENERAL_DIE, PK_OVER,
    PLOT_OVER, SHOW_BIG_ATTACK, BATTLE_START_PLOT_DONE,
    NEXT_PLOT, ADD_PLAYER, SET_PLAYER_EQUIPS,
    SET_SCENE_NAME, SET_PLOT_TITLE, SHOW_PLOT_MENU,
    ROLE_PRESSED_PLOT, FIGHT_PRESSED_PLOT, BATTLE_OVER,
    BATTLE_START, FIGHT_PREPARE_DONE, GENERAL_BUTTON_PRESSED,
    GENERAL_INFO_REFRESHED, UPDATE_SCENE_INDEX, UPDATE_SECTION_INDEX,
    NEW_GAME, AUTO_SAVE_DATA, SAVE_DATA,
    LOAD_DATA, SAVE_DATA2, LOAD_DATA2,
    SHOW_WEATHER, UI_GENERAL_SELECTED, UI_EQUIP_SELECTED,
    UI_SHOP_ITEM_SELECTED, SPLOT_UI_ENABLED, PUT_EQUIP_TO_WJ,
    PUT_EQUIP1_TO_LIST, PUT_EQUIP2_TO_LIST, PUT_EQUIP3_TO_LIST,
    BUY_ITEM, SELL_ITEM, START_UI,
    RE_INIT_NEIZHENG, REFRESH_BIGMAP, DISABLE_BUTTON_NEIZHENG,
    OPEN_ATTACK_CITY_UI, START_WAR, START_WAR2,
    OPEN_XUAN_REN_UI, OPEN_ZHAOBING_UI, OPEN_DIAOBING_UI,
    OPEN_DIAOBING_UI2, UI_CAMP_GENERAL_SELECTED,
};
// clang-format on

}  // namespace core::EventConst
