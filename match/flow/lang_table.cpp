#include "match/flow/lang_table.h"

namespace {

// Placeholders are composite-format slots ({0}, {1}) filled by LangLocalizer::Loc. Spaces are part of the texts:
// "skin.tournamentvictory" and "mission.limit" end in a space in English because a value follows them on screen.
constexpr LangTableEntry kRows[] = {
    // common
    {"common.title", "Tundrix.io", "Tundrix.io", "Tundrix.io"},
    {"common.lifesaver", "Life Saver", "ライフセーバー", "救生圈"},
    {"common.exp", "Exp", "Exp", "Exp"},
    {"common.rankdef", "Rank", "ランク", "段位"},
    {"common.rank.bronze", "Bronze", "ブロンズ", "青铜"},
    {"common.rank.silver", "Silver", "シルバー", "白银"},
    {"common.rank.gold", "Gold", "ゴールド", "黄金"},
    {"common.rank.diamond", "Diamond", "ダイヤモンド", "钻石"},
    {"common.rank.expert", "Expert", "エキスパート", "专家"},
    {"common.rank.master", "Master", "マスター", "大师"},
    {"common.rank.legend", "Legend", "レジェンド", "传奇"},
    {"common.rank.mythic", "Mythic", "ミシック", "神话"},

    // title screen
    {"title.getlifesaver", "Get a Life Saver", "ライフセーバーをもらう", "领取救生圈"},
    {"title.nickname", "Nickname", "ニックネーム", "昵称"},
    {"title.selectskin", "Skins", "スキン", "皮肤"},
    {"title.start", "Start", "スタート", "开始"},
    {"title.getbigger", "Start Bigger!", "大きくなってスタート！", "变大开局！"},
    {"title.tapstart", "Tap to Start", "タップしてスタート", "点击开始"},
    {"title.lifesaver", "Life Saver", "ライフセーバー", "救生圈"},
    {"title.mission", "Missions", "ミッション", "任务"},

    // rank-up popup
    {"rankup.title", "RANK UP!", "ランクアップ！", "段位提升！"},
    {"rankup.ok", "OK", "OK", "好的"},

    // skins and their unlock hints
    {"skin.select", "Select", "選択", "选择"},
    {"skin.logintomorrow", "Play again tomorrow", "明日もプレイする", "明天再来玩"},
    {"skin.logincontinue", "Play {0} consecutive days", "{0}日連続でプレイする", "连续{0}天游玩"},
    {"skin.firstplace", "Get the first place", "1位になる", "获得第1名"},
    {"skin.firstplaceNtimes", "Get the first place {0} times", "1位を{0}回とる", "获得{0}次第1名"},
    {"skin.killperonegame", "Beat more than {0} players in one round", "1ラウンドで{0}人以上倒す",
     "一局中击败{0}名以上玩家"},
    {"skin.killtotalN", "Kill {0} players in total", "合計{0}人倒す", "累计击败{0}名玩家"},
    {"skin.runNm", "Run {0} m", "{0}m走る", "累计移动{0}米"},
    {"skin.snowballNtimesbigger", "Make a snowball {0} times bigger than yourself", "自分の{0}倍の大きさの雪玉を作る",
     "滚出比自己大{0}倍的雪球"},
    {"skin.achieverank", "Achieve {0} rank", "{0}ランクに到達する", "达到{0}段位"},
    {"skin.achieveranksub", "Achieve {0} rank {1}", "{0}ランク{1}に到達する", "达到{0}段位{1}"},
    {"skin.tournamentvictory", "Win the tournament ", "トーナメントで優勝する", "赢得锦标赛冠军"},
    {"skin.findNinja", "Find the hidden ninja", "隠れた忍者を見つける", "找到隐藏的忍者"},
    {"skin.blowtotal", "Launch enemies {0}m in total", "敵を合計{0}mぶっとばす", "累计将敌人弹飞{0}米"},
    {"skin.reward", "Watch an ad after filling the gauge", "ゲージがたまったら広告を見る", "集满进度条后观看广告"},

    // daily missions
    {"mission.header", "Daily Missions", "デイリーミッション", "每日任务"},
    {"mission.limit", "New challenge in ", "次のミッションまで ", "距离新挑战还有 "},
    {"mission.play", "Play {0} times", "{0}回プレイする", "游玩{0}次"},
    {"mission.winN", "Get 3rd place or better {0} times", "3位以内に{0}回入る", "获得前3名{0}次"},
    {"mission.get.skin", "Unlock {0} skins", "スキンを{0}個解放する", "解锁{0}个皮肤"},
    {"mission.roulette", "Spin the roulette {0} times", "ルーレットを{0}回まわす", "转动轮盘{0}次"},
    {"mission.revive", "Come back from defeat {0} times", "{0}回復活する", "复活{0}次"},
    {"mission.complete", "Complete!", "達成！", "已完成！"},
    {"mission.skip", "Skip", "スキップ", "跳过"},

    // tournament
    {"tournament.canplay", "Play now!", "今すぐ参加できます！", "现在即可参加！"},
    {"tournament.next", "Next", "次へ", "下一个"},
    {"tournament.roundx", "ROUND{0}", "ラウンド{0}", "第{0}轮"},
    {"tournament.quaterfinal", "QUATERFINAL", "準々決勝", "四分之一决赛"},
    {"tournament.semifinal", "SEMIFINAL", "準決勝", "半决赛"},
    {"tournament.final", "FINAL", "決勝", "决赛"},
    {"tournament.prize", "Prize", "賞品", "奖品"},
    {"tournament.claim", "Claim", "受け取る", "领取"},
    {"tournament.start", "Start", "スタート", "开始"},
    {"tournament.challengeagain", "Challenge Again", "再挑戦する", "再次挑战"},
    {"tournament.close", "Close", "閉じる", "关闭"},

    // settings
    {"setting.quality", "Quality", "画質", "画质"},
    {"setting.quality.high", "High", "高", "高"},
    {"setting.quality.low", "Low", "低", "低"},
    {"setting.requirereboot", "Restart the app to apply the configuration.",
     "設定を反映するにはアプリを再起動してください。", "请重启应用以使设置生效。"},

    // matching and countdown
    {"matching.title", "Matching...", "マッチング中...", "匹配中..."},
    {"matching.joined", "{0} joined.", "{0}が参加しました。", "{0}加入了。"},
    {"countdown.ready", "READY", "よーい", "准备"},
    {"countdown.go", "GO!", "スタート！", "开始！"},

    // in the match
    {"ingame.killplayer", "Knockout!", "ノックアウト！", "击倒！"},
    {"ingame.goback", "Revive", "復活する", "复活"},
    {"ingame.nothanks", "No Thanks", "いいえ", "不用了"},
    {"ingame.growbigger", "Grow Bigger!", "大きくなる！", "变大！"},
    {"ingame.continue", "No Thanks", "このまま続ける", "直接继续"},
    {"ingame.halftime.title", "HALF TIME", "ハーフタイム", "中场休息"},
    {"ingame.halftime.announce", "Half time in", "ハーフタイムまで", "距离中场休息"},
    {"success.victory", "VICTORY!", "勝利！", "胜利！"},

    // result
    {"result.continue", "Continue", "つづける", "继续"},
    {"result.freeroulette", "Free Roulette", "無料ルーレット", "免费轮盘"},
    {"result.killedby", "killed by {0}", "{0}にやられた", "被{0}击败"},
    {"result.getlifesaver", "Get a Life Saver", "ライフセーバーをもらう", "领取救生圈"},
    {"result.doagain", "Do it again!", "もう一回！", "再来一次！"},
    {"result.win.1", "YOU RANK is <color=#F5BE41>GOLD</color>", "あなたのランクは<color=#F5BE41>ゴールド</color>",
     "你获得了<color=#F5BE41>金牌</color>"},
    {"result.win.2", "YOU RANK is <color=#A1A1A1>SILVER</color>", "あなたのランクは<color=#A1A1A1>シルバー</color>",
     "你获得了<color=#A1A1A1>银牌</color>"},
    {"result.win.3", "YOU RANK is <color=#CB702F>BRONZE</color>", "あなたのランクは<color=#CB702F>ブロンズ</color>",
     "你获得了<color=#CB702F>铜牌</color>"},

    // roulette
    {"roulette.startspin", "Spin!", "まわす！", "转动！"},
    {"roulette.respin", "Spin Again", "もう一回まわす", "再转一次"},
    {"roulette.nothanks", "No Thanks", "いいえ", "不用了"},
    {"roulette.reward.x2", "x2", "2倍", "2倍"},
    {"roulette.reward.x3", "x3", "3倍", "3倍"},
    {"roulette.reward.x5", "x5", "5倍", "5倍"},

    // rating prompt
    {"rate.question", "Do you enjoy the game?", "このゲームは楽しいですか？", "你喜欢这款游戏吗？"},
    {"rate.pleaserate", "Please rate us!", "ぜひ評価をお願いします！", "请给我们评分！"},
    {"rate.pleasetellus", "Please tell us how we can improve.", "改善できる点を教えてください。",
     "请告诉我们可以改进的地方。"},

    // popups
    {"popup.skin.header", "NEW SKIN!", "新しいスキン！", "新皮肤！"},
    {"popup.useskin.use", "Use", "使う", "使用"},
    {"popup.useskin.close", "Close", "閉じる", "关闭"},
    {"popup.skinbutton.header", "Try a new skin!", "新しいスキンを試そう！", "来试试新皮肤吧！"},
    {"popup.tournamentbutton.header", "Join the tournament!", "トーナメントに参加しよう！", "来参加锦标赛吧！"},
    {"popup.common.try", "Try it", "やってみる", "试一试"},
    {"popup.common.later", "Later", "あとで", "以后再说"},

    // finishing orders
    {"order.first", "1st", "1位", "第1"},
    {"order.second", "2nd", "2位", "第2"},
    {"order.third", "3rd", "3位", "第3"},
    {"order.other", "{0}th", "{0}位", "第{0}"},

    // statistics
    {"statistics.playcount", "Number of plays", "プレイ回数", "游戏次数"},
    {"statistics.victory", "Number of wins", "1位の回数", "获胜次数"},
    {"statistics.exp", "Total EXP", "合計EXP", "总EXP"},
    {"statistics.totalkill", "Total kills", "合計撃破数", "总击败数"},
    {"statistics.killperone", "Max kills in one game", "1ゲームの最多撃破数", "单局最多击败数"},
    {"statistics.maxballsize", "Max size of a snowball", "雪玉の最大サイズ", "雪球最大尺寸"},
    {"statistics.totalrunlength", "Total distance you moved", "合計移動距離", "总移动距离"},
    {"statistics.maxblowdistance", "Max distance you launched an enemy", "敵をぶっとばした最長距離",
     "弹飞敌人的最远距离"},
    {"statistics.totalblowdistance", "Total distance you launched an enemy", "敵をぶっとばした合計距離",
     "弹飞敌人的总距离"},

    // after-win skin gauge
    {"premium.title", "NEW CHARACTOR!", "新キャラクター！", "新角色！"},
    {"premium.get", "Get it!", "ゲットする！", "立即领取！"},
    {"premium.loseit", "Lose it", "あきらめる", "放弃"},
};

}  // namespace

std::span<const LangTableEntry> BuiltInLangTable() { return kRows; }
