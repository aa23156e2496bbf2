#!/usr/bin/env python3
"""Writes scenes/Level1.scene.json .. Level5.scene.json from the prefabs and one table per level.

Every level is the same kit: the level systems, a sun and the sea, a floor collider under a
track of platform tiles, hoops over both lanes, rows of coins over the player's lane, hurdles,
the two runners side by side, the camera rig, the finish line with its end field, and the
interface canvas. The levels differ in length, hoops, coins, hurdles, colours and in how bold
the opponent is. Run it from anywhere: python3 tools/make_levels.py
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent

# The lanes: the player runs on the left, the opponent on the right.
PLAYER_X = -1.2
OPPONENT_X = 1.2
# A runner's origin is its body's centre, 1.1 above its feet.
RUNNER_Y = 1.1
# The camera rig's place relative to the player's start; kept for the whole race.
CAMERA_OFFSET = (1.2, 7.4, -9.4)
TILE = 10.0

LEVELS = [
    # Measured race times (headless, from the play tap): a player leaning 35 degrees, and one
    # who never leans; the opponent is 30 to 55 units behind the first at the line and more
    # than 8 s ahead of the second.
    {   # 27 s leaning, 55 s upright.
        "finish": 190,
        "tiles": ["#8E7CFF", "#5CC8FF", "#FF8FB8", "#7DDB6B"],
        "sea": "#38B2E6",
        "sky": ("#6EC6FF", "#CDEBFF"),
        "hoops": [30, 62, 95, 128, 160],
        "coins": [14, 44, 78, 110, 142, 172],
        "hurdles": [],
        "opponent": None,
    },
    {   # 30 s leaning, 61 s upright.
        "finish": 210,
        "tiles": ["#FFB13C", "#FF8FB8", "#8E7CFF", "#5CC8FF"],
        "sea": "#2FA3D6",
        "sky": ("#FFB38A", "#FFE3C4"),
        "hoops": [28, 56, 84, 112, 140, 168, 194],
        "coins": [12, 40, 70, 98, 126, 154, 182],
        "hurdles": [],
        "opponent": {"m_ForwardJumpMinAngle": 6, "m_ForwardJumpMaxAngle": 29},
    },
    {   # 31 s leaning, 66 s upright; the first hurdles.
        "finish": 220,
        "tiles": ["#7DDB6B", "#FFD23C", "#5CC8FF", "#FF8FB8"],
        "sea": "#2A9D8F",
        "sky": ("#7FD1C7", "#E0F7F3"),
        "hoops": [32, 64, 96, 128, 160, 192],
        "coins": [16, 48, 80, 112, 144, 176, 205],
        "hurdles": [50, 115, 180],
        "opponent": {"m_ForwardJumpMinAngle": 7, "m_ForwardJumpMaxAngle": 30},
    },
    {   # 34 s leaning, 71 s upright; a bolder, quicker opponent.
        "finish": 235,
        "tiles": ["#C85CFF", "#5CC8FF", "#FFB13C", "#FF5A3C"],
        "sea": "#3A6FD8",
        "sky": ("#9C8CFF", "#E6E0FF"),
        "hoops": [25, 50, 75, 100, 125, 150, 175, 200, 222],
        "coins": [12, 38, 62, 88, 112, 138, 162, 188, 212],
        "hurdles": [40, 90, 140, 190],
        "opponent": {"m_ForwardJumpMinAngle": 8, "m_ForwardJumpMaxAngle": 31, "m_RotateSpeed": 0.5},
    },
    {   # 37 s leaning, 73 s upright.
        "finish": 250,
        "tiles": ["#FF5A3C", "#FFD23C", "#7DDB6B", "#5CC8FF", "#C85CFF"],
        "sea": "#1F8FC4",
        "sky": ("#FF9F6E", "#FFE8B0"),
        "hoops": [24, 48, 72, 96, 120, 144, 168, 192, 216, 238],
        "coins": [10, 34, 58, 82, 106, 130, 154, 178, 202, 226],
        "hurdles": [36, 84, 132, 180, 228],
        "opponent": {"m_ForwardJumpMinAngle": 9, "m_ForwardJumpMaxAngle": 32, "m_RotateSpeed": 0.5},
    },
]


def dumps(v, indent=0, width=100):
    """JSON with short arrays and objects kept on one line."""
    one = json.dumps(v, separators=(", ", ": "))
    if len(one) + indent <= width or not isinstance(v, (list, dict)) or not v:
        return one
    pad, inner = " " * indent, " " * (indent + 4)
    if isinstance(v, list):
        items = [inner + dumps(x, indent + 4, width) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    items = [inner + json.dumps(k) + ": " + dumps(x, indent + 4, width) for k, x in v.items()]
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


def darker(color, f=0.75):
    r, g, b = (int(color[i:i + 2], 16) for i in (1, 3, 5))
    return "#{:02X}{:02X}{:02X}".format(int(r * f), int(g * f), int(b * f))


def level(n, table):
    finish = table["finish"]
    objects = [{"prefab": "LevelSystems"}]
    objects.append({
        "name": "Sun", "position": [0, 10, 0], "rotation": [55, -35, 0],
        "components": {"Light": {
            "m_Intensity": 0.85, "m_Ambient": 0.55,
            "m_SkyTop": table["sky"][0], "m_SkyHorizon": table["sky"][1],
            "m_FogStart": 60, "m_FogEnd": 180}}})
    objects.append({
        "name": "Sea", "position": [0, -2.5, finish / 2],
        "components": {"MeshRenderer": {"m_Mesh": "Plane", "m_Color": table["sea"],
                                        "m_Scale": [600, 1, 900], "m_ReceiveShadow": True}}})
    # One floor under the whole run, the end field included: the tiles are only drawn.
    floor_start, floor_end = -10.0, finish + 40.0
    objects.append({
        "name": "Floor", "layer": "Ground",
        "position": [0, -0.5, (floor_start + floor_end) / 2],
        "components": {"BoxCollider": {"m_Size": [6, 1, floor_end - floor_start]}}})
    tiles = []
    z, i = 0.0, 0
    while z < finish:
        color = table["tiles"][i % len(table["tiles"])]
        tiles.append({"prefab": "Platform", "name": f"Tile{i}", "position": [0, 0, z],
                      "components": {"MeshRenderer": {"m_Color": color}},
                      "overrides": {"Skirt": {"components": {"MeshRenderer": {"m_Color": darker(color)}}}}})
        z += TILE
        i += 1
    objects.append({"name": "Track", "children": tiles})

    hoops = []
    for k, hz in enumerate(table["hoops"]):
        for lane, x in (("L", PLAYER_X), ("R", OPPONENT_X)):
            hoops.append({"prefab": "TrackHoop", "name": f"Hoop{k}{lane}", "position": [x, 0, hz]})
    objects.append({"name": "Hoops", "children": hoops})

    coins = []
    for k, cz in enumerate(table["coins"]):
        # A row of five along the lane at body height, rising in the middle like a hop.
        for j, (dz, y) in enumerate(((0, 1.3), (1.5, 1.8), (3, 2.1), (4.5, 1.8), (6, 1.3))):
            coins.append({"prefab": "Coin", "name": f"Coin{k}_{j}", "position": [PLAYER_X, y, cz + dz]})
    objects.append({"name": "Coins", "children": coins})

    if table["hurdles"]:
        hurdles = []
        for k, hz in enumerate(table["hurdles"]):
            for lane, x in (("L", PLAYER_X), ("R", OPPONENT_X)):
                hurdles.append({"prefab": "Hurdle", "name": f"Hurdle{k}{lane}", "position": [x, 0, hz]})
        objects.append({"name": "Hurdles", "children": hurdles})

    objects.append({
        "prefab": "PlayerRunner", "name": "Player", "position": [PLAYER_X, RUNNER_Y, 0],
        "overrides": {"Model/Hips/Torso/BallHolder/Ball": {"components": {"ThrownBallController": {
            "m_EndHoops": [f"Finish/EndField/Hoop{i}" for i in range(9)]}}}}})
    opponent = {"prefab": "OpponentRunner", "name": "Opponent", "position": [OPPONENT_X, RUNNER_Y, 0]}
    if table["opponent"]:
        opponent["components"] = {"OpponentMovement": table["opponent"]}
    objects.append(opponent)
    objects.append({"prefab": "CameraRig", "position": [PLAYER_X + CAMERA_OFFSET[0], RUNNER_Y + CAMERA_OFFSET[1],
                                                         CAMERA_OFFSET[2]]})
    objects.append({"prefab": "FinishLine", "name": "Finish", "position": [0, 0, finish]})
    objects.append({"prefab": "GameCanvas"})
    header = (f"// Level {n}, written by tools/make_levels.py from the prefabs; edit the table there.\n"
              f"// Finish at z = {finish}; {len(table['hoops'])} hoops per lane, "
              f"{len(table['coins']) * 5} coins, {len(table['hurdles'])} hurdles per lane.\n")
    return header + dumps({"objects": objects}) + "\n"


def main():
    for n, table in enumerate(LEVELS, start=1):
        path = ROOT / "scenes" / f"Level{n}.scene.json"
        path.write_text(level(n, table))
        print(f"wrote {path.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
