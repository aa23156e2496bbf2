#!/usr/bin/env python3
"""Writes scenes/LevelN.scene.json, one for each level of the table, from the prefabs.

Every level is the same kit: the level systems, a sun and the sea, a floor collider under a
track of platform tiles, hoops over both lanes, rows of coins over the player's lane, hurdles,
the two runners side by side, the camera rig, the finish line with its end field, and the
interface canvas. The levels differ in length, hoops, coins, hurdles, colours and in how bold
the opponent is. Run it from anywhere: python3 tools/make_levels.py [--out DIR] [--level N]
"""
import argparse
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
    # The curve: Level1 is won by a gentle lean (one slide of 0.2 of the screen's width), each
    # of Levels 1 to 3 by a middling one (0.3), Levels 4 to 6 by that only just, and the last
    # bounced levels (7 to 9) lose to it: they ask for a bold lean (0.4 to 0.5) held below the
    # stumble, which a hurdle run punishes. The opponent's lean range sets each race's pace, so
    # the later races are close. "good_lean" is where the coach's (and the gauge's) good range
    # begins. "measured" is what tools/measure_levels.py --write found (headless, from the play
    # tap): the race's margin in seconds, + won and - lost, with seeds 1, 2 and 3, for a player
    # who never leans (upright), one slide of 0.2 (timid), one of 0.3 (medium), and the autoplay
    # bot (good).
    {   # A short first race against a cautious opponent.
        "finish": 170,
        "measured": {"upright": "-16.3 -15.9 -17.1", "timid": "+1.9 +3.6 +2.6", "medium": "+7.4 +8.4 +7.7", "good": "+13.0 +13.0 +13.0"},
        "good_lean": 22,
        "tiles": ["#8E7CFF", "#5CC8FF", "#FF8FB8", "#7DDB6B"],
        "sea": "#38B2E6",
        "sky": ("#6EC6FF", "#CDEBFF"),
        "hoops": [28, 56, 84, 112, 140],
        "coins": [14, 42, 70, 98, 126, 154],
        "hurdles": [],
        "opponent": {"m_ForwardJumpMinAngle": 4, "m_ForwardJumpMaxAngle": 24},
    },
    {
        "finish": 210,
        "measured": {"upright": "-25.2 -24.0 -24.8", "timid": "-1.8 -1.2 +0.3", "medium": "+4.0 +5.3 +6.0", "good": "+11.6 +12.3 +10.9"},
        "good_lean": 28,
        "tiles": ["#FFB13C", "#FF8FB8", "#8E7CFF", "#5CC8FF"],
        "sea": "#2FA3D6",
        "sky": ("#FFB38A", "#FFE3C4"),
        "hoops": [28, 56, 84, 112, 140, 168, 194],
        "coins": [12, 40, 70, 98, 126, 154, 182],
        "hurdles": [],
        "opponent": {"m_ForwardJumpMinAngle": 8, "m_ForwardJumpMaxAngle": 30},
    },
    {   # The first hurdles.
        "finish": 220,
        "measured": {"upright": "-28.4 -28.1 -27.1", "timid": "-2.6 -0.9 -2.3", "medium": "+5.5 +5.2 +3.3", "good": "+10.3 +9.7 +9.8"},
        "good_lean": 28,
        "tiles": ["#7DDB6B", "#FFD23C", "#5CC8FF", "#FF8FB8"],
        "sea": "#2A9D8F",
        "sky": ("#7FD1C7", "#E0F7F3"),
        "hoops": [32, 64, 96, 128, 160, 192],
        "coins": [16, 48, 80, 112, 144, 176, 205],
        "hurdles": [50, 115, 180],
        "opponent": {"m_ForwardJumpMinAngle": 10, "m_ForwardJumpMaxAngle": 32},
    },
    {   # A bolder, quicker opponent.
        "finish": 235,
        "measured": {"upright": "-29.4 -28.0 -29.3", "timid": "-1.2 -1.9 -1.8", "medium": "+1.6 +2.0 +0.8", "good": "+8.6 +9.1 +8.5"},
        "good_lean": 32,
        "tiles": ["#C85CFF", "#5CC8FF", "#FFB13C", "#FF5A3C"],
        "sea": "#3A6FD8",
        "sky": ("#9C8CFF", "#E6E0FF"),
        "hoops": [25, 50, 75, 100, 125, 150, 175, 200, 222],
        "coins": [12, 38, 62, 88, 112, 138, 162, 188, 212],
        "hurdles": [40, 90, 140, 190],
        "opponent": {"m_ForwardJumpMinAngle": 11, "m_ForwardJumpMaxAngle": 33, "m_RotateSpeed": 0.5},
    },
    {   # The longest track.
        "finish": 250,
        "measured": {"upright": "-34.4 -34.7 -33.8", "timid": "-3.5 -3.8 -5.2", "medium": "+2.0 +1.6 +1.9", "good": "+8.0 +8.9 +9.3"},
        "good_lean": 32,
        "tiles": ["#FF5A3C", "#FFD23C", "#7DDB6B", "#5CC8FF", "#C85CFF"],
        "sea": "#1F8FC4",
        "sky": ("#FF9F6E", "#FFE8B0"),
        "hoops": [24, 48, 72, 96, 120, 144, 168, 192, 216, 238],
        "coins": [10, 34, 58, 82, 106, 130, 154, 178, 202, 226],
        "hurdles": [36, 84, 132, 180, 228],
        "opponent": {"m_ForwardJumpMinAngle": 13, "m_ForwardJumpMaxAngle": 35, "m_RotateSpeed": 0.5},
    },
    {   # Hoops glide into their lanes, from the side or from above, as the runners come.
        "finish": 230,
        "measured": {"upright": "-30.4 -31.2 -30.6", "timid": "-4.9 -5.5 -4.8", "medium": "+1.2 +1.6 +1.0", "good": "+7.7 +9.2 +9.4"},
        "good_lean": 32,
        "tiles": ["#5CC8FF", "#FFD23C", "#FF8FB8", "#7DDB6B"],
        "sea": "#2E8BC0",
        "sky": ("#8FD3FF", "#F0F8FF"),
        "hoops": [28, 56, 84, 112, 140, 168, 196, 218],
        "moving_hoops": True,
        "coins": [12, 40, 68, 96, 124, 152, 180, 205],
        "hurdles": [],
        "opponent": {"m_ForwardJumpMinAngle": 14, "m_ForwardJumpMaxAngle": 36},
    },
    {   # The time slows as the player nears the big hoop over both lanes (the slow stretch
        # adds about 3 s of real time to the game time measured).
        "finish": 240,
        "measured": {"upright": "-36.8 -37.0 -37.5", "timid": "-7.2 -8.3 -7.8", "medium": "-2.6 -1.8 -1.8", "good": "+6.0 +6.7 +7.5"},
        "good_lean": 36,
        "tiles": ["#FF8FB8", "#C85CFF", "#5CC8FF", "#FFB13C"],
        "sea": "#3A6FD8",
        "sky": ("#C9A8FF", "#FFE6F2"),
        "hoops": [26, 54, 82, 110, 138, 166, 222],
        "big_hoop": 196,
        "coins": [12, 40, 68, 96, 124, 152, 178, 210],
        "hurdles": [45, 125],
        "opponent": {"m_ForwardJumpMinAngle": 19, "m_ForwardJumpMaxAngle": 41},
    },
    {   # Runs of three hurdles a good hop apart: a lean past 0.5 catches on them.
        "finish": 240,
        "measured": {"upright": "-37.7 -36.4 -37.6", "timid": "-8.4 -7.1 -9.5", "medium": "-0.9 -2.0 -1.2", "good": "+5.6 +6.3 +5.8"},
        "good_lean": 36,
        "tiles": ["#FFD23C", "#FF5A3C", "#FFB13C", "#7DDB6B"],
        "sea": "#1F8FC4",
        "sky": ("#FFC46E", "#FFF2D0"),
        "hoops": [24, 72, 96, 150, 174, 222],
        "coins": [10, 60, 84, 136, 162, 206, 228],
        "hurdles": [36, 45, 54, 110, 119, 128, 186, 195, 204],
        "opponent": {"m_ForwardJumpMinAngle": 20, "m_ForwardJumpMaxAngle": 42, "m_RotateSpeed": 0.5},
    },
    {   # A narrow track, just wide enough for both runners.
        "finish": 245,
        "measured": {"upright": "-36.2 -35.9 -36.7", "timid": "-9.2 -8.2 -9.3", "medium": "-2.8 -1.8 -1.7", "good": "+4.7 +4.7 +5.2"},
        "good_lean": 36,
        "tiles": ["#7DDB6B", "#5CC8FF", "#C85CFF", "#FFD23C"],
        "sea": "#2A9D8F",
        "sky": ("#7FD1C7", "#E8FFF9"),
        "narrow": True,
        "hoops": [25, 50, 75, 100, 125, 150, 175, 200, 228],
        "coins": [12, 38, 62, 88, 112, 138, 162, 188, 214],
        "hurdles": [],
        "opponent": {"m_ForwardJumpMinAngle": 21, "m_ForwardJumpMaxAngle": 43, "m_RotateSpeed": 0.5},
    },
    {   # Steered, not bounced: the runner glides and the finger moves it sideways round the
        # gates, which sink into the track one after another and so only hold up a runner who
        # stays in the middle.
        "finish": 230,
        "measured": {"upright": "-17.5 -17.7 -17.4", "timid": "+3.6 +4.1 +4.7", "medium": "+3.8 +4.2 +4.9", "good": "+4.7 +5.5 +4.8"},
        "tiles": ["#FF5A3C", "#5CC8FF", "#FFD23C", "#8E7CFF"],
        "sea": "#3A6FD8",
        "sky": ("#6EC6FF", "#FFE3C4"),
        "steer": {"speed": 7.7, "border": 1.3, "opponent_x": 2.75,
                  # Gate z and the seconds after the scene loads at which it has sunk low
                  # enough to run over: six seconds after a runner held up by the gate before
                  # (and started at once) would reach it.
                  "gates": [(40, 12.5), (90, 25.0), (140, 37.5), (190, 50.0)]},
        "hoops": [26, 66, 116, 166, 212],
        "coins": [14, 52, 102, 152, 200],
        "hurdles": [],
        "opponent": {"m_ForwardJumpMinAngle": 20, "m_ForwardJumpMaxAngle": 42},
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


def sliding_hoop(k, lane, x, z):
    """A hoop that glides into its place from off the lane (even ones from the side, odd ones
    from above), arriving before a good runner gets there however quickly the race is started."""
    place = [x, 0, z]
    if k % 2 == 0:
        start = [x + (3.0 if x > 0 else -3.0), 0, z]
    else:
        start = [x, 5.0, z]
    name = f"Hoop{k}{lane}"
    return [
        {"prefab": "TrackHoop", "name": name, "position": start,
         "components": {"MoveAtoB": {"m_UseTime": True, "m_MoveTime": round(z / 9.0, 2),
                                     "m_MoveTarget": f"Hoops/{name}Place", "m_StartMoving": True,
                                     "m_UseRigidbody": False}}},
        {"name": f"{name}Place", "position": place},
    ]


def big_hoop(z):
    """One hoop half as large again across both lanes, lowered so that its trigger still spans a
    hop and its top bar (7 above the track) passes under the race camera, with a slow-motion
    stretch before it. Whoever gets there first breaks it."""
    return [
        {"prefab": "TrackHoop", "name": "BigHoop", "position": [0, -1.0, z], "scale": 1.5},
        {"name": "SlowZone", "layer": "Trigger", "position": [PLAYER_X, 2.5, z - 4.5],
         "components": {
             "BoxCollider": {"m_IsTrigger": True, "m_Size": [2.0, 5.0, 10.0]},
             "TimeScaleController": {},
             "SlowMotionZone": {"m_Controller": "Hoops/SlowZone", "m_SlowScale": 0.3, "m_Duration": 0.25}}},
    ]


def tile(i, color, x, z, width=None):
    t = {"prefab": "Platform", "name": f"Tile{i}", "position": [x, 0, z],
         "components": {"MeshRenderer": {"m_Color": color}},
         "overrides": {"Skirt": {"components": {"MeshRenderer": {"m_Color": darker(color)}}}}}
    if width:
        t["components"]["MeshRenderer"]["m_Scale"] = [width, 0.6, 9.9]
        t["overrides"]["Skirt"]["components"]["MeshRenderer"]["m_Scale"] = [width - 0.4, 0.8, 9.5]
        t["overrides"]["LaneL"] = {"active": False}
        t["overrides"]["LaneR"] = {"active": False}
    return t


def level(n, table):
    finish = table["finish"]
    steer = table.get("steer")
    # A steered level centres the player's lane on x = 0, since the steering's border is centred
    # there, and moves the opponent out of its reach.
    player_x = 0.0 if steer else PLAYER_X
    opponent_x = steer["opponent_x"] if steer else OPPONENT_X
    middle = (player_x + opponent_x) / 2 if steer else 0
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
    # One floor under the whole run, the end field included: the tiles are only drawn, so a
    # narrow level keeps the floor of the others (a dunked hoop's ball rolls away over its edge
    # rather than under a runner's feet).
    floor_start, floor_end = -10.0, finish + 40.0
    width = round(6 + opponent_x - player_x - 2 * OPPONENT_X, 2) if steer else 6
    objects.append({"name": "Floor", "layer": "Ground",
                    "position": [middle, -0.5, (floor_start + floor_end) / 2],
                    "components": {"BoxCollider": {"m_Size": [width, 1, floor_end - floor_start]}}})
    tiles = []
    z, i = 0.0, 0
    while z < finish:
        color = table["tiles"][i % len(table["tiles"])]
        if table.get("narrow"):
            # Just wider than both runners side by side.
            tiles.append(tile(i, color, 0, z, width=3.6))
        elif steer:
            tiles.append(tile(i, color, middle, z, width=5.2 + opponent_x - OPPONENT_X + player_x - PLAYER_X))
        else:
            tiles.append(tile(i, color, 0, z))
        z += TILE
        i += 1
    objects.append({"name": "Track", "children": tiles})

    hoops = []
    # A steered runner glides along the track rather than hopping: its hoops hang low enough for
    # the ball it carries at its hip, over the middle of its lane.
    hoop_y = -2.2 if steer else 0
    hoop_x = player_x + 0.65 if steer else player_x
    for k, hz in enumerate(table["hoops"]):
        for lane, x, y in (("L", hoop_x, hoop_y), ("R", opponent_x, 0)):
            if table.get("moving_hoops"):
                hoops += sliding_hoop(k, lane, x, hz)
            else:
                hoops.append({"prefab": "TrackHoop", "name": f"Hoop{k}{lane}", "position": [x, y, hz]})
    if table.get("big_hoop"):
        hoops += big_hoop(table["big_hoop"])
    objects.append({"name": "Hoops", "children": hoops})

    coins = []
    for k, cz in enumerate(table["coins"]):
        # A row of five along the lane at body height, rising in the middle like a hop; on a
        # steered level the rows sit at either side of the lane in turn.
        x = player_x + ((1.0 if k % 2 else -1.0) if steer else 0.0)
        shape = ((0, 1.3), (1.5, 1.8), (3, 2.1), (4.5, 1.8), (6, 1.3))
        if steer:
            shape = tuple((dz, 1.2) for dz, _ in shape)
        for j, (dz, y) in enumerate(shape):
            coins.append({"prefab": "Coin", "name": f"Coin{k}_{j}", "position": [x, y, cz + dz]})
    objects.append({"name": "Coins", "children": coins})

    if table["hurdles"]:
        hurdles = []
        for k, hz in enumerate(table["hurdles"]):
            for lane, x in (("L", player_x), ("R", opponent_x)):
                hurdles.append({"prefab": "Hurdle", "name": f"Hurdle{k}{lane}", "position": [x, 0, hz]})
        objects.append({"name": "Hurdles", "children": hurdles})
    if steer:
        objects.append({"name": "Gates", "children": gates(steer, player_x)})

    player = {"prefab": "PlayerRunner", "name": "Player", "position": [player_x, RUNNER_Y, 0],
              "overrides": {"Model/Hips/Torso/BallHolder/Ball": {"components": {"ThrownBallController": {
                  "m_EndHoops": [f"Finish/EndField/Hoop{i}" for i in range(9)]}}}}}
    if steer:
        # A glide held up at a gate is the level's own trap, not a stumble.
        player["components"] = {"LeanStumble": {"m_StumbleAngle": 180, "m_RecoverAngle": 179},
                                "LeftRightControlsWithVelocity": {
            "m_UseTime": False, "m_PlatformLength": TILE, "m_Speed": steer["speed"],
            "m_XSpeed": 6, "m_BorderX": steer["border"]}}
    objects.append(player)
    opponent = {"prefab": "OpponentRunner", "name": "Opponent", "position": [opponent_x, RUNNER_Y, 0]}
    if table["opponent"]:
        opponent["components"] = {"OpponentMovement": table["opponent"]}
    objects.append(opponent)
    objects.append({"prefab": "CameraRig", "position": [player_x + CAMERA_OFFSET[0], RUNNER_Y + CAMERA_OFFSET[1],
                                                         CAMERA_OFFSET[2]]})
    # The finish gate's posts stand 2.7 either side of it: centred between the lanes' outer
    # edges on a steered level.
    finish_x = 0 if not steer else round((player_x - steer["border"] + opponent_x) / 2 + 0.225, 2)
    finish_line = {"prefab": "FinishLine", "name": "Finish", "position": [finish_x, 0, finish]}
    if finish_x:
        # The thrown ball flies in the plane x = 0: the end field slides in onto that line, and
        # the winner is carried there to throw, with the camera and the confetti beside it.
        finish_line["overrides"] = {
            "EndFieldPos": {"position": [-finish_x, 0, 0]},
            "PlayerEnd": {"position": [-finish_x, -0.4, 5]},
            "PlayerConfetti": {"position": [-finish_x, 3.5, 6]},
            "CameraWin": {"position": [round(1.0 - finish_x, 2), 6.2, 1.5]}}
    objects.append(finish_line)
    canvas = {"prefab": "GameCanvas"}
    if table.get("good_lean"):
        # The least lean that wins the level by a margin worth having: where the gauge's green
        # band begins and the coach stops saying to lean further.
        canvas["overrides"] = {"LeanHint": {"components": {"LeanCoach": {
            "m_TooLittleAngle": table["good_lean"]}}}}
    if steer:
        # The finger steers here, and how far the runner leans changes nothing: the hint and the
        # fail tip speak of steering, and no lean is ever too far.
        canvas["overrides"] = {
            "PlayButton/Hint": {"components": {
                "Text": {"m_Text": "Slide to steer round the gates!"},
                "KeyHint": {"m_KeysText": "Tab, Enter: play · hold ← → or A, D to steer"}}},
            "LeanHint": {"components": {"LeanCoach": {
                "m_TooLittleAngle": 5, "m_TooFarAngle": 180,
                "m_TooLittleTip": "Slide to steer round the gates!",
                "m_GoodTip": "Steer clear of every gate!"}}},
            "LeanGauge": {"active": False}}
    objects.append(canvas)
    header = (f"// Level {n}, written by tools/make_levels.py from the prefabs; edit the table there.\n"
              f"// Finish at z = {finish}; {len(table['hoops'])} hoops per lane, "
              f"{len(table['coins']) * 5} coins, {len(table['hurdles'])} hurdles per lane.\n")
    return header + dumps({"objects": objects}) + "\n"


def gates(steer, player_x):
    """Walls across most of the steered lane, open on its right, each sinking into the track
    from the moment the scene loads until it can be run over at its given time."""
    out = []
    height, sink = 1.6, 1.8
    # Blocks the lane from its left edge to 0.6 right of its middle; a runner steered to the
    # right border (its body 0.45 wide either side) passes the opening.
    left, right = player_x - steer["border"] - 0.7, player_x + 0.6
    for k, (gz, open_at) in enumerate(steer["gates"]):
        # A runner held up by it rides over once its top is lower than the centre of the
        # runner's round bottom, 0.45 above the track.
        move_time = round(open_at * sink / (height - 0.45), 2)
        width = right - left
        # Dark bands across the yellow wall, like a road barrier, so it reads as a gate on any
        # tile colour; they sink with it.
        stripes = [{"name": f"Stripe{j}", "position": [round(width * (j - 1.5) / 4, 2), height / 2, 0],
                    "components": {"MeshRenderer": {"m_Mesh": "Box", "m_Color": "#2B2F45",
                                                    "m_Scale": [round(width / 8, 2), height - 0.1, 0.42]}}}
                   for j in range(4)]
        out.append({
            "name": f"Gate{k}", "layer": "Obstacle", "position": [(left + right) / 2, 0, gz],
            "components": {
                "BoxCollider": {"m_Center": [0, height / 2, 0], "m_Size": [width, height, 0.4]},
                "MeshRenderer": {"m_Mesh": "RoundedBox", "m_Color": "#FFD23C",
                                 "m_Scale": [width, height, 0.4], "m_Offset": [0, height / 2, 0],
                                 "m_CastShadow": True},
                "MoveAtoB": {"m_UseTime": True, "m_MoveTime": move_time, "m_MoveTarget": f"Gates/Gate{k}Down",
                             "m_StartMoving": True, "m_UseRigidbody": False}},
            "children": stripes})
        out.append({"name": f"Gate{k}Down", "position": [(left + right) / 2, -sink, gz]})
        # Two tall posts that stay where the gate stands while it sinks: the frame a player
        # steers past, with a flag on the open side.
        for side, x in (("L", left), ("R", right)):
            post = {"name": f"Gate{k}Post{side}", "position": [x, 0, gz],
                    "components": {"MeshRenderer": {"m_Mesh": "Cylinder", "m_Color": "#FFFFFF",
                                                    "m_Scale": [0.16, 2.8, 0.16], "m_Offset": [0, 1.4, 0],
                                                    "m_CastShadow": True}}}
            if side == "R":
                post["children"] = [{"name": "Flag", "position": [0.3, 2.55, 0],
                                     "components": {"MeshRenderer": {"m_Mesh": "Box", "m_Color": "#2E9E5B",
                                                                     "m_Scale": [0.6, 0.4, 0.05]}}}]
            out.append(post)
    return out


def main(argv=None):
    parser = argparse.ArgumentParser(
        description="Writes the level scenes from the table of levels in this script.")
    parser.add_argument("--out", metavar="DIR", type=pathlib.Path, default=ROOT / "scenes",
                        help="the folder to write LevelN.scene.json into (default: the "
                             "repository's scenes/); made when missing")
    parser.add_argument("--level", metavar="N", type=int, action="append",
                        help=f"write only level N, 1 to {len(LEVELS)} (may be given again)")
    args = parser.parse_args(argv)
    wanted = args.level or range(1, len(LEVELS) + 1)
    for n in wanted:
        if not 1 <= n <= len(LEVELS):
            parser.error(f"--level {n}: the table has levels 1 to {len(LEVELS)}")
    args.out.mkdir(parents=True, exist_ok=True)
    for n in wanted:
        path = args.out / f"Level{n}.scene.json"
        path.write_text(level(n, LEVELS[n - 1]))
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
