#!/usr/bin/env python3
"""The schema hoophop --print-schema writes accepts every shipped scene and prefab, and refuses
the mistakes a designer makes (each case changes one shipped file and must be refused).

    scene_schema_test.py HOOPHOP CONTENT_DIR
"""
import glob
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
from validate_scene_schema import strip_comments  # noqa: E402
from jsonschema import Draft202012Validator  # noqa: E402

# (what, file, text, replacement): each replacement makes the file wrong in one way.
BROKEN = [
    ("a misspelt field", "scenes/Level1.scene.json", '"m_SkyTop"', '"m_SkyTopp"'),
    ("a misspelt object key", "prefabs/Coin.prefab.json", '"position"', '"positon"'),
    ("an unknown component", "scenes/Level1.scene.json", '"Light":', '"Lihgt":'),
    ("an unknown enum value", "prefabs/ConfettiBurst.prefab.json", '"m_Shape": "Paper"',
     '"m_Shape": "Papper"'),
    ("an unknown layer", "scenes/Level1.scene.json", '"layer": "Ground"', '"layer": "Groud"'),
    ("a string for a number", "scenes/Level1.scene.json", '"m_Intensity": 0.85',
     '"m_Intensity": "0.85"'),
    ("a malformed colour", "scenes/Level1.scene.json", '"#6EC6FF"', '"#6EC6F"'),
]


def errors(validator, text):
    return list(validator.iter_errors(json.loads(strip_comments(text))))


def main(hoophop, content):
    schema = json.loads(subprocess.run([hoophop, "--content", content, "--print-schema"],
                                       check=True, capture_output=True, text=True).stdout)
    Draft202012Validator.check_schema(schema)
    validator = Draft202012Validator(schema)
    failures = []
    files = sorted(glob.glob(os.path.join(content, "scenes", "*.scene.json")) +
                   glob.glob(os.path.join(content, "prefabs", "*.prefab.json")))
    if len(files) < 10:
        failures.append(f"only {len(files)} scene and prefab files found under {content}")
    for name in files:
        with open(name, encoding="utf-8") as f:
            for e in errors(validator, f.read()):
                failures.append(f"{name}: refused: {'/'.join(map(str, e.absolute_path))}: "
                                f"{e.message[:200]}")
    for what, file, old, new in BROKEN:
        with open(os.path.join(content, file), encoding="utf-8") as f:
            text = f.read()
        if old not in text:
            failures.append(f"{what}: {file} no longer has {old}; pick another line")
            continue
        if not errors(validator, text.replace(old, new, 1)):
            failures.append(f"{what} ({new} in {file}) is accepted")
    for f in failures:
        print(f)
    print(f"{len(files)} files and {len(BROKEN)} broken copies checked; "
          f"{len(failures)} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
