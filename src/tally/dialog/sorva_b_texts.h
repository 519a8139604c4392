// The tally dialog's own texts, as Shift-JIS bytes (the readable text is in the comment
// beside each). Keep them byte for byte.
#pragma once

#include "ui/not_in_core.h"

namespace tally::dialog_texts {

// Head and tail are kept as two pieces, so whatever is placed between them goes in unchanged.
inline constexpr char kCaptionHead[] = "\x8f\x57\x8c\x76\x82\xc6\x90\xdd\x92\xe8\x20\x81\x60\x20";  // 集計と設定 ～ 
inline constexpr char kCaptionTail[] = "\x94\xc5";  // 版
// Button1 shows this while idle, and IdleOnExit puts it back however a tally ends; kAbortButton
// replaces it while Tag is 1. The (&S) marks the access key.
inline constexpr char kStartButton[] = "\x8f\x57\x8c\x76\x8a\x4a\x8e\x6e(&S)";  // 集計開始(&S)
inline constexpr char kAbortButton[] = "\x92\x86\x81\x40\x92\x66";  // 中　断
inline constexpr char kPortableOnly[] = "\x88\xda\x93\xae\x8b\xc7\x82\xcc\x82\xdd\x8f\x57\x8c\x76";  // 移動局のみ集計
inline constexpr char kFixedOnly[] = "\x8c\xc5\x92\xe8\x8b\xc7\x82\xcc\x82\xdd\x8f\x57\x8c\x76";  // 固定局のみ集計
inline constexpr char kPortableAndFixed[] =
    "\x88\xda\x93\xae\x82\xe0\x8c\xc5\x92\xe8\x82\xe0\x8f\x57\x8c\x76";  // 移動も固定も集計
inline constexpr char kFontsReset[] =
    "\x83\x74\x83\x48\x83\x93\x83\x67\x82\xf0\x8f\x89\x8a\xfa\x92\x6c\x82\xc9\x96\xdf\x82\xb5"
    "\x82\xdc\x82\xb5\x82\xbd\x81\x42\r\r"
    "\x8e\x9f\x89\xf1\x8b\x4e\x93\xae\x8e\x9e\x82\xa9\x82\xe7\x97\x4c\x8c\xf8\x82\xc9\x82\xc8"
    "\x82\xe8\x82\xdc\x82\xb7\x81\x42";  // フォントを初期値に戻しました。\r\r次回起動時から有効になります。
inline constexpr char kCancelButton[] = "\x83L\x83\x83\x83\x93\x83Z\x83\x8b";  // キャンセル
// A hex escape takes in every hex digit that follows it. So where the next byte is a letter a to f
// (here 'd'), the literal is split in two; joining the pieces would change the bytes.
inline constexpr char kModeHint[] =
    "\x93" "d\x94g\x8c\x5e\x8e\xae\x82\xf0\x8ew\x92\xe8\x82\xb5\x82\xc8\x82\xa2\x8f\xea\x8d\x87\x82\xcd\x8b\xf3\x97\x93";  // 電波型式を指定しない場合は空欄
inline constexpr char kWkdHint[] = "\x8c\xf0\x90M\x8d\xcf\x82\xdd\x82\xf0\x88\xcd\x82\xdd\x82\xdc\x82\xb7";  // 交信済みを囲みます
inline constexpr char kCfmHint[] = "QSL\x8e\xf3\x97\xcc\x8d\xcf\x82\xdd\x82\xf0\x88\xcd\x82\xdd\x82\xdc\x82\xb7";  // QSL受領済みを囲みます
inline constexpr char kGiveUpHint[] = "QSL\x8e\xf3\x97\xcc\x82\xa0\x82\xab\x82\xe7\x82\xdf\x83\x7d\x81\x5b\x83N";  // QSL受領あきらめマーク
inline constexpr char kFontButtonHint[] =
    "Shift\x81\x7b\x83N\x83\x8a\x83" "b\x83N\x82\xc5\x83t\x83H\x83\x93\x83g\x8f\x89\x8a\xfa\x89\xbb";  // Shift＋クリックでフォント初期化
inline constexpr char kOpen2Title[] = "QSO\x83\x66\x81\x5b\x83\x5e\x82\xf0\x8a\x4a\x82\xad";  // QSOデータを開く
inline constexpr char kOpen2Filter[] = "QSO\x83\x66\x81\x5b\x83\x5e(*.mst)|*.mst";  // QSOデータ(*.mst)|*.mst
inline constexpr char kOpen2DefaultExt[] = "MST";

inline constexpr char kSourceGroup[] = "QSO\x82\xcc\x8fo\x8f\x8a";  // QSOの出所
// Split for the same reason before 'f'. A backslash byte inside a character has to be written as
// \\.
inline constexpr char kDatabaseRadio[] =
    "\x83\x8d\x83M\x83\x93\x83O\x83\\\x83t\x83g\x82\xcc\x83" "f\x81[\x83^\x83x\x81[\x83X(&D)";  // ロギングソフトのデータベース(&D)
inline constexpr char kLogFileRadio[] = "\x83\x8d\x83O\x83t\x83@\x83" "C\x83\x8b (ADIF/ADX)(&L)";  // ログファイル (ADIF/ADX)(&L)
inline constexpr char kBrowseButton[] = "\x8eQ\x8f\xc6(&R)...";  // 参照(&R)...
inline constexpr char kEncodingLabel[] = "\x95\xb6\x8e\x9a\x83R\x81[\x83h(&E)";  // 文字コード(&E)
inline constexpr char kAutoEncoding[] = "\x8e\xa9\x93\xae\x94\xbb\x92\xe8";  // 自動判定
inline constexpr char kCodeFieldLabel[] = "\x83R\x81[\x83h\x82\xcc\x97\x93(&F)";  // コードの欄(&F)
// ShowSource shows this when the rules mean the remarks, and MeansTheRemarks has to read it back
// as COMMENT and NOTES for TakeSource to store an empty field list again.
inline constexpr char kRemarksFields[] = "COMMENT, NOTES";
inline constexpr char kSigLabel[] = "SIG(&G)";
inline constexpr char kConfirmLabel[] = "QSL\x8am\x94" "F(&Q)";  // QSL確認(&Q)
inline constexpr char kPaperOnly[] = "\x8e\x86QSL\x82\xcc\x82\xdd";  // 紙QSLのみ
inline constexpr char kPaperAndLotw[] = "\x8e\x86QSL\x82\xc6LoTW";  // 紙QSLとLoTW
inline constexpr char kAnyConfirmation[] = "\x8e\x86QSL\x81" "ELoTW\x81" "EeQSL";  // 紙QSL・LoTW・eQSL
inline constexpr char kOpenLogTitle[] = "QSO\x83\x8d\x83O\x82\xf0\x8aJ\x82\xad";  // QSOログを開く
// The filter alternates a description and its patterns, separated by '|', with several patterns
// joined by ';'.
inline constexpr char kOpenLogFilter[] =
    "ADIF/ADX (*.adi;*.adif;*.adx)|*.adi;*.adif;*.adx|"
    "\x82\xb7\x82\xd7\x82\xc4\x82\xcc\x83t\x83@\x83" "C\x83\x8b (*.*)|*.*";  // すべてのファイル (*.*)
// Button1Click shows this when the log-file source is chosen with no path, then puts the focus on
// Combo2.
inline constexpr char kNoLogFile[] =
    "\x8fW\x8cv\x82\xb7\x82\xe9\x83\x8d\x83O\x83t\x83@\x83" "C\x83\x8b\x82\xf0\x8ew\x92\xe8\x82\xb5\x82\xc4"
    "\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B";  // 集計するログファイルを指定してください。

}  // namespace tally::dialog_texts
