#!/usr/bin/env python3
"""Packs the resources the game loads from bundles: one bundle per resource,
named after its resource path in lower case, plus the dependency manifest.

A bundle file is one line of JSON (the header) followed by the assets' bytes:
  {"format": "tank-bundle/1", "name": "<bundle>", "assets": [{"name": "Assets/<path>",
   "type": "sprite"|"template"|"text"|"manifest", "size": <bytes>}]}\\n<bytes...>
The manifest is the bundle "StreamingAssets" holding the asset "AssetBundleManifest":
  {"bundles": {"<bundle>": {"dependencies": ["<bundle>", ...]}}}
"""
import argparse
import glob
import json
import os
import sys
import tempfile


def write_bundle(out_dir, name, assets):
    header = {"format": "tank-bundle/1", "name": name,
              "assets": [{"name": a, "type": t, "size": len(b)} for a, t, b in assets]}
    path = os.path.join(out_dir, name)
    os.makedirs(os.path.dirname(path) or out_dir, exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(path) or out_dir)
    with os.fdopen(fd, "wb") as f:
        f.write(json.dumps(header, ensure_ascii=False, separators=(",", ":")).encode("utf-8"))
        f.write(b"\n")
        for _, _, data in assets:
            f.write(data)
    os.replace(tmp, path)


def collect(entry, roots):
    """(resource path, source file) pairs of one list entry; the first root that has a file wins."""
    found = {}
    for root in roots:
        for src in sorted(glob.glob(os.path.join(root, entry["glob"]))):
            rel = os.path.relpath(src, root).replace(os.sep, "/")
            base = os.path.basename(rel)
            if "ext" in entry:
                base = os.path.splitext(base)[0] + entry["ext"]
            res = entry.get("prefix", os.path.dirname(rel) + "/") + base
            found.setdefault(res, src)
    return sorted(found.items())


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--list", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--roots", nargs="+", required=True)
    ap.add_argument("--stamp")
    args = ap.parse_args()

    with open(args.list, encoding="utf-8") as f:
        spec = json.load(f)
    os.makedirs(args.out, exist_ok=True)
    manifest = {}
    for entry in spec["bundles"]:
        for res, src in collect(entry, args.roots):
            name = res.lower()
            if name in manifest:
                sys.exit(f"make_bundles: two resources make the bundle {name}")
            with open(src, "rb") as f:
                data = f.read()
            write_bundle(args.out, name, [("Assets/" + res, entry["type"], data)])
            manifest[name] = {"dependencies": [d.lower() for d in entry.get("dependencies", [])]}
    for name, info in manifest.items():
        for dep in info["dependencies"]:
            if dep not in manifest:
                sys.exit(f"make_bundles: {name} depends on {dep}, which is not built")
    text = json.dumps({"bundles": manifest}, ensure_ascii=False, indent=1, sort_keys=True).encode("utf-8")
    write_bundle(args.out, "StreamingAssets", [("AssetBundleManifest", "manifest", text)])
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as f:
            f.write(f"{len(manifest)} bundles\n")


if __name__ == "__main__":
    main()
