#pragma once
// The keys of a general record: property names as getProp takes them, the
// equipment slot keys, the groups that decide where getProp finds a property,
// the stats a save stores and the ability <- base stat pairs of growth.
#include <array>
#include <string_view>
#include <utility>

namespace world::GeneralDataConst {

// Base stats of the general row, raised by stat fruits into the bonus fields.
inline constexpr std::string_view PROP_WULI = "wuli";
inline constexpr std::string_view PROP_ZHILI = "zhili";
inline constexpr std::string_view PROP_MINJIE = "minjie";
inline constexpr std::string_view PROP_YUNQI = "yunqi";
inline constexpr std::string_view PROP_TONGSHUAI = "tongshuai";
inline constexpr std::string_view PROP_HPADD = "hpAddRate";
inline constexpr std::string_view PROP_MPADD = "mpAddRate";
inline constexpr std::string_view PROP_WULI_ADD = "wuliAdd";
inline constexpr std::string_view PROP_ZHILI_ADD = "zhiliAdd";
inline constexpr std::string_view PROP_MINJIE_ADD = "minjieAdd";
inline constexpr std::string_view PROP_YUNQI_ADD = "yunqiAdd";
inline constexpr std::string_view PROP_TONGSHUAI_ADD = "tongshuaiAdd";

// Growth rates of the five abilities.
inline constexpr std::string_view PROP_ATTACKRATE = "attackRate";
inline constexpr std::string_view PROP_DEFENSERATE = "defenseRate";
inline constexpr std::string_view PROP_EXPLODERATE = "explodeRate";
inline constexpr std::string_view PROP_MENTALITYRATE = "mentalityRate";
inline constexpr std::string_view PROP_MORALERATE = "moraleRate";

// Columns of the army row.
inline constexpr std::string_view PROP_ARMYCATEGORY = "armyCategory";
inline constexpr std::string_view PROP_WALKSOUND = "walkSound";
inline constexpr std::string_view PROP_PROFESSION = "profession";
inline constexpr std::string_view PROP_TILEADDITION = "tileAddition";
inline constexpr std::string_view PROP_MAGICFACTOR = "magicFactor";
inline constexpr std::string_view PROP_MAGICDAMGEFACTOR = "magicDamgeFactor";
inline constexpr std::string_view PROP_TURNBEGIN = "trunBegin";
inline constexpr std::string_view PROP_OUTSTATUS = "outStatus";
inline constexpr std::string_view PROP_OUTSTATUSRATE = "outStatusRate";
inline constexpr std::string_view PROP_MOVEMENTCOST = "movementCost";
inline constexpr std::string_view PROP_ARMYNAME = "name";

// Columns of the general row.
inline constexpr std::string_view PROP_RETREATWORDS = "retreatWords";
inline constexpr std::string_view PROP_CRITWORDS = "critWords";
inline constexpr std::string_view PROP_HEAD = "head";
inline constexpr std::string_view PROP_FUNDESC = "funDesc";
inline constexpr std::string_view PROP_DESC = "desc";
inline constexpr std::string_view PROP_ARMYTYPE = "armyType";
inline constexpr std::string_view PROP_BIGATTACK = "bigAttack";
inline constexpr std::string_view PROP_NAME = "name";

// Columns of the profession row.
inline constexpr std::string_view PROP_ATTACKRANGETYPE = "attackRangeType";
inline constexpr std::string_view PROP_HITRANGETYPE = "hitRangeType";
inline constexpr std::string_view PROP_MAGICS = "magics";
inline constexpr std::string_view PROP_PROFESSIONDESC = "desc2";
inline constexpr std::string_view PROP_ARMYDAMGEFACTOR = "armyDamgeFactor";
inline constexpr std::string_view PROP_MOVEMENT = "movement";

// The record's own values.
inline constexpr std::string_view PROP_ATTACK = "attack";
inline constexpr std::string_view PROP_EXPLODE = "explode";
inline constexpr std::string_view PROP_MENTALITY = "mentality";
inline constexpr std::string_view PROP_DEFENSE = "defense";
inline constexpr std::string_view PROP_MORALE = "morale";
inline constexpr std::string_view PROP_HPMAX = "hp";
inline constexpr std::string_view PROP_MPMAX = "mp";
inline constexpr std::string_view PROP_EXP = "exp";
inline constexpr std::string_view PROP_LEVEL = "level";
inline constexpr std::string_view PROP_RES = "res";

// Current HP and MP: values of the per-battle record.
inline constexpr std::string_view PROP_HPCUR = "hpCur";
inline constexpr std::string_view PROP_MPCUR = "mpCur";

// Equipment slots, walked in this order everywhere.
inline constexpr std::string_view EQUIP_WUQI = "wuqi";
inline constexpr std::string_view EQUIP_FANGJU = "fangju";
inline constexpr std::string_view EQUIP_SHIPIN = "shipin";
inline constexpr std::array<std::string_view, 3> ALL_EQUIP_TYPES{EQUIP_WUQI, EQUIP_FANGJU, EQUIP_SHIPIN};

// Property key -> the record's bonus field that adds to the general row's value.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 7> ADD_PROP_MAPPING{{
    {PROP_WULI, PROP_WULI_ADD},
    {PROP_ZHILI, PROP_ZHILI_ADD},
    {PROP_MINJIE, PROP_MINJIE_ADD},
    {PROP_YUNQI, PROP_YUNQI_ADD},
    {PROP_TONGSHUAI, PROP_TONGSHUAI_ADD},
    {PROP_HPADD, PROP_HPADD},
    {PROP_MPADD, PROP_MPADD},
}};

inline constexpr std::array<std::string_view, 5> ABILITY_RATE_PROPS{PROP_ATTACKRATE, PROP_DEFENSERATE,
                                                                    PROP_EXPLODERATE, PROP_MENTALITYRATE,
                                                                    PROP_MORALERATE};

// hpAddRate and mpAddRate are members too, but ADD_PROP_MAPPING answers them first.
inline constexpr std::array<std::string_view, 13> ARMY_PROPS{
    PROP_ARMYCATEGORY, PROP_WALKSOUND,     PROP_PROFESSION,   PROP_TILEADDITION, PROP_MAGICFACTOR,
    PROP_MAGICDAMGEFACTOR, PROP_TURNBEGIN, PROP_OUTSTATUS,    PROP_OUTSTATUSRATE, PROP_MOVEMENTCOST,
    PROP_ARMYNAME,     PROP_HPADD,         PROP_MPADD};

// "name" is a member too, but ARMY_PROPS answers it first (the army type's name).
inline constexpr std::array<std::string_view, 8> GENERAL_PROPS{PROP_RETREATWORDS, PROP_CRITWORDS, PROP_HEAD,
                                                               PROP_FUNDESC,      PROP_DESC,      PROP_ARMYTYPE,
                                                               PROP_BIGATTACK,    PROP_NAME};

inline constexpr std::array<std::string_view, 6> PROFESSION_PROPS{PROP_ATTACKRANGETYPE, PROP_HITRANGETYPE,
                                                                  PROP_MAGICS,          PROP_PROFESSIONDESC,
                                                                  PROP_ARMYDAMGEFACTOR, PROP_MOVEMENT};

// The stats a save stores, in this order (movement is listed twice).
inline constexpr std::array<std::string_view, 16> SAVE_DATA_PROPS{
    PROP_WULI_ADD, PROP_ZHILI_ADD, PROP_MINJIE_ADD, PROP_YUNQI_ADD, PROP_TONGSHUAI_ADD, PROP_ATTACK,
    PROP_EXPLODE,  PROP_MENTALITY, PROP_DEFENSE,    PROP_MORALE,    PROP_MOVEMENT,      PROP_HPMAX,
    PROP_MPMAX,    PROP_LEVEL,     PROP_MOVEMENT,   PROP_EXP};

// Ability -> the general row's base stat that feeds its growth.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 5> ABILITY_MAPPING{{
    {PROP_ATTACK, PROP_WULI},
    {PROP_EXPLODE, PROP_MINJIE},
    {PROP_MENTALITY, PROP_ZHILI},
    {PROP_DEFENSE, PROP_TONGSHUAI},
    {PROP_MORALE, PROP_YUNQI},
}};

// The slot index 0, 1, 2 of a slot key, -1 for anything else.
constexpr int equipSlotIndex(std::string_view equipType) {
  for (std::size_t i = 0; i < ALL_EQUIP_TYPES.size(); ++i)
    if (ALL_EQUIP_TYPES[i] == equipType) return static_cast<int>(i);
  return -1;
}

}  // namespace world::GeneralDataConst
