// The configuration tables as an export tool's own library declares them, serialised and
// read back by the class library's binary serialiser, for the conformance test:
//   TablesPeer.exe write DIR        one asset per table class, DIR/<Class>.txt
//   TablesPeer.exe dump FILE...     each asset read back, as {"<file>": {"table": ..., "shared": N}}
// "shared" counts the configsDic values that are the very objects of configs. Classes of
// any library bind to these by simple name.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using System.Text.RegularExpressions;

namespace ExportTool {

[Serializable] public struct Vector3_Custom { public float x, y, z;
    public Vector3_Custom(float x, float y, float z) { this.x = x; this.y = y; this.z = z; } }

[Serializable] public class AudioRoomAniConfig {
    public int Id; public string Name;
    public List<string> Stand_Basic_Idles, Stand_Idles, Runs, Hellos, Stand_Talks, LowChair_Basic_Idles, LowChair_Idles,
        LowChair_Talks, LowChair_GetUps, LowChair_SitDowns, Gift_Starts, Gift_Loops, Gift_Ends, Thanks,
        HighChair_Basic_Idles, HighChair_Idles, HighChair_Talks, HighChair_GetUps, HighChair_SitDowns;
}
[Serializable] public class GiftEffectConfig {
    public int Id; public string Name; public List<int> BornEffects, FlyEffects, EndEffects; public string ReceviedAnimation;
}
[Serializable] public class PoseAniConfig {
    public int Id; public string Name; public string Icon; public bool DynamicAni; public int AniCount; public bool IsCardAni;
    public List<string> AniNames; public bool UseCustomOffset; public List<Vector3_Custom> Offsets; public bool FriendshipUnlock;
}
[Serializable] public class SingleGiftEffectConfig {
    public int Id; public string Name; public string AssetPath; public float LifeTime, ActiveDelayTime;
    public List<int> FollowRigModes, AttachModes, ScaleWithAttachModes; public List<string> AttachRigPaths;
    public List<Vector3_Custom> AttachRigOffsets;
}

[Serializable] public class IdTable<T> where T : class {
    public List<T> configs = new List<T>();
    public Dictionary<int, T> configsDic = new Dictionary<int, T>();
    public void Add(int key, T record) { configs.Add(record); configsDic.Add(key, record); }
}
[Serializable] public class NameMap { public Dictionary<string, string> configsDic = new Dictionary<string, string>(); }

[Serializable] public class AudioRoomAniConfigMgr { private static AudioRoomAniConfigMgr instance;
    public List<AudioRoomAniConfig> configs = new List<AudioRoomAniConfig>();
    public Dictionary<int, AudioRoomAniConfig> configsDic = new Dictionary<int, AudioRoomAniConfig>(); }
[Serializable] public class GiftEffectConfigMgr { private static GiftEffectConfigMgr instance;
    public List<GiftEffectConfig> configs = new List<GiftEffectConfig>();
    public Dictionary<int, GiftEffectConfig> configsDic = new Dictionary<int, GiftEffectConfig>(); }
[Serializable] public class PoseAniConfigMgr { private static PoseAniConfigMgr instance;
    public List<PoseAniConfig> configs = new List<PoseAniConfig>();
    public Dictionary<int, PoseAniConfig> configsDic = new Dictionary<int, PoseAniConfig>(); }
[Serializable] public class SingleGiftEffectConfigMgr { private static SingleGiftEffectConfigMgr instance;
    public List<SingleGiftEffectConfig> configs = new List<SingleGiftEffectConfig>();
    public Dictionary<int, SingleGiftEffectConfig> configsDic = new Dictionary<int, SingleGiftEffectConfig>(); }
[Serializable] public class BodyParamNameMgr { private static BodyParamNameMgr instance; public Dictionary<string, string> configsDic = new Dictionary<string, string>(); }
[Serializable] public class ClothBSNameMgr { private static ClothBSNameMgr instance; public Dictionary<string, string> configsDic = new Dictionary<string, string>(); }
[Serializable] public class ErrorCodeConfigMgr { private static ErrorCodeConfigMgr instance; public Dictionary<string, string> configsDic = new Dictionary<string, string>(); }
[Serializable] public class FaceBSNameMgr { private static FaceBSNameMgr instance; public Dictionary<string, string> configsDic = new Dictionary<string, string>(); }
[Serializable] public class MiscConfigMgr { private static MiscConfigMgr instance; public Dictionary<string, string> configsDic = new Dictionary<string, string>(); }

// Binds every class to this library's class of the same simple name, generic arguments too.
sealed class SimpleNameBinder : SerializationBinder {
    static string Simple(string name) {
        int cut = Math.Max(name.LastIndexOf('.'), name.LastIndexOf('+'));
        return cut < 0 ? name : name.Substring(cut + 1);
    }
    static bool IsClassLibrary(string assembly) { return assembly.Trim().StartsWith("mscorlib"); }
    public override Type BindToType(string assemblyName, string typeName) {
        string mapped = Regex.Replace(typeName, @"\[([^\[\],]+), ([^\[\]]+)\]", m =>
            IsClassLibrary(m.Groups[2].Value) ? m.Value
                : "[ExportTool." + Simple(m.Groups[1].Value) + ", " + typeof(SimpleNameBinder).Assembly.FullName + "]");
        if (IsClassLibrary(assemblyName)) return Type.GetType(mapped, true);
        return typeof(SimpleNameBinder).Assembly.GetType("ExportTool." + Simple(mapped), true);
    }
}

static class Program {
    static List<string> Texts(params string[] items) { return new List<string>(items); }

    static void Save(string dir, object table) {
        using (var s = File.Create(Path.Combine(dir, table.GetType().Name + ".txt"))) new BinaryFormatter().Serialize(s, table);
    }

    static void Write(string dir) {
        var room = new AudioRoomAniConfigMgr();
        var sit = new AudioRoomAniConfig { Id = 1, Name = "坐下", Stand_Basic_Idles = Texts("idle_a", "idle_b"),
            Stand_Idles = new List<string>(), Runs = Texts("run"), LowChair_Talks = Texts("talk", null, "talk 2"),
            HighChair_SitDowns = Texts("Ω ✓ 🎉") };
        var wave = new AudioRoomAniConfig { Id = 2, Name = null, Hellos = Texts("hello") };
        room.configs.Add(sit); room.configsDic.Add(1, sit);
        room.configs.Add(wave); room.configsDic.Add(2, wave);
        room.configs.Add(null);
        Save(dir, room);

        var gift = new GiftEffectConfigMgr();
        for (int i = 0; i < 8; ++i) {
            var g = new GiftEffectConfig { Id = 100 + i, Name = "gift " + i, BornEffects = new List<int> { i, -i, int.MaxValue },
                FlyEffects = i % 2 == 0 ? new List<int>() : null, EndEffects = new List<int> { int.MinValue }, ReceviedAnimation = i % 3 == 0 ? "thanks" : "" };
            gift.configs.Add(g); gift.configsDic.Add(g.Id, g);
        }
        Save(dir, gift);

        var pose = new PoseAniConfigMgr();
        var p1 = new PoseAniConfig { Id = 7, Name = "wave", Icon = "Assets/UI/icon.png", DynamicAni = true, AniCount = 3, IsCardAni = false,
            AniNames = Texts("a", "b"), UseCustomOffset = true,
            Offsets = new List<Vector3_Custom> { new Vector3_Custom(1, -2.5f, 0.1f), new Vector3_Custom(1e-7f, 3.4e38f, -0f) },
            FriendshipUnlock = true };
        var p2 = new PoseAniConfig { Id = -3, Name = "", Offsets = new List<Vector3_Custom>() };
        pose.configs.Add(p1); pose.configsDic.Add(7, p1);
        pose.configs.Add(p2); pose.configsDic.Add(-3, p2);
        pose.configsDic.Add(70, p1);  // one record under two keys
        Save(dir, pose);

        var single = new SingleGiftEffectConfigMgr();
        var s1 = new SingleGiftEffectConfig { Id = 5, Name = "spark", AssetPath = "Assets/Effects/spark.prefab", LifeTime = 2.5f,
            ActiveDelayTime = 1f / 3, FollowRigModes = new List<int> { 0, 1 }, AttachModes = new List<int>(), ScaleWithAttachModes = null,
            AttachRigPaths = Texts("Hips/Spine", "Head"), AttachRigOffsets = new List<Vector3_Custom> { new Vector3_Custom(0, 1.75f, float.PositiveInfinity) } };
        single.configs.Add(s1); single.configsDic.Add(5, s1);
        Save(dir, single);

        var body = new BodyParamNameMgr(); body.configsDic.Add("Arm", "手臂"); body.configsDic.Add("Leg", null); body.configsDic.Add("", "empty key");
        Save(dir, body);
        var cloth = new ClothBSNameMgr(); cloth.configsDic.Add("Skirt_Short", "skirt_s"); Save(dir, cloth);
        Save(dir, new ErrorCodeConfigMgr());
        var face = new FaceBSNameMgr(); for (int i = 0; i < 20; ++i) face.configsDic.Add("bs_" + i, "BlendShape." + i); Save(dir, face);
        var misc = new MiscConfigMgr(); misc.configsDic.Add("Version", "1.2.3"); misc.configsDic.Add("Url", "https://example.invalid/a?b=c&d"); Save(dir, misc);
    }

    // --- JSON as tamsel-tool tables read prints it
    static void Text(StringBuilder o, string s) {
        if (s == null) { o.Append("null"); return; }
        o.Append('"');
        foreach (char c in s) {
            if (c == '"' || c == '\\') o.Append('\\').Append(c);
            else if (c < 0x20) o.AppendFormat("\\u{0:x4}", (int)c);
            else o.Append(c);
        }
        o.Append('"');
    }
    static void Value(StringBuilder o, object v) {
        if (v == null) { o.Append("null"); return; }
        if (v is string) { Text(o, (string)v); return; }
        if (v is bool) { o.Append((bool)v ? "true" : "false"); return; }
        if (v is int) { o.Append(((int)v).ToString(CultureInfo.InvariantCulture)); return; }
        if (v is float) {
            float f = (float)v;
            if (float.IsNaN(f)) o.Append("\"NaN\"");
            else if (float.IsPositiveInfinity(f)) o.Append("\"Infinity\"");
            else if (float.IsNegativeInfinity(f)) o.Append("\"-Infinity\"");
            else o.Append(((double)f).ToString("R", CultureInfo.InvariantCulture));
            return;
        }
        if (v is IDictionary) {
            o.Append('{'); bool first = true;
            foreach (DictionaryEntry e in (IDictionary)v) {
                if (!first) o.Append(','); first = false;
                Text(o, Convert.ToString(e.Key, CultureInfo.InvariantCulture)); o.Append(':'); Value(o, e.Value);
            }
            o.Append('}'); return;
        }
        if (v is IList) {
            o.Append('['); bool first = true;
            foreach (object e in (IList)v) { if (!first) o.Append(','); first = false; Value(o, e); }
            o.Append(']'); return;
        }
        o.Append('{'); bool firstField = true;
        foreach (FieldInfo f in v.GetType().GetFields(BindingFlags.Public | BindingFlags.Instance)) {
            if (!firstField) o.Append(','); firstField = false;
            Text(o, f.Name); o.Append(':'); Value(o, f.GetValue(v));
        }
        o.Append('}');
    }

    static int Shared(object table) {
        FieldInfo configs = table.GetType().GetField("configs"), dic = table.GetType().GetField("configsDic");
        if (configs == null || configs.GetValue(table) == null || dic.GetValue(table) == null) return 0;
        int shared = 0;
        foreach (DictionaryEntry e in (IDictionary)dic.GetValue(table)) {
            foreach (object held in (IList)configs.GetValue(table)) if (held != null && ReferenceEquals(held, e.Value)) { ++shared; break; }
        }
        return shared;
    }

    static void Dump(string[] files) {
        var formatter = new BinaryFormatter { Binder = new SimpleNameBinder() };
        var o = new StringBuilder("{");
        for (int i = 0; i < files.Length; ++i) {
            object table;
            using (var s = File.OpenRead(files[i])) table = formatter.Deserialize(s);
            if (i > 0) o.Append(',');
            Text(o, Path.GetFileName(files[i]));
            o.Append(":{\"table\":{\"class\":"); Text(o, table.GetType().Name);
            foreach (FieldInfo f in table.GetType().GetFields(BindingFlags.Public | BindingFlags.Instance)) {
                o.Append(','); Text(o, f.Name); o.Append(':'); Value(o, f.GetValue(table));
            }
            o.Append("},\"shared\":").Append(Shared(table)).Append('}');
        }
        Console.Out.Write(o.Append("}\n").ToString());
    }

    static int Main(string[] args) {
        Console.OutputEncoding = new UTF8Encoding(false);
        if (args.Length >= 2 && args[0] == "write") { Write(args[1]); return 0; }
        if (args.Length >= 2 && args[0] == "dump") { var files = new string[args.Length - 1]; Array.Copy(args, 1, files, 0, files.Length); Dump(files); return 0; }
        Console.Error.WriteLine("usage: TablesPeer.exe write DIR | dump FILE...");
        return 2;
    }
}
}
