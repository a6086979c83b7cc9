#include "LangCodes.h"

#include <cstring>

const ST_LANGUAGE_STR gszLangNameCodeList[JX_LANG_CODE_COUNT + 1] = {
    {"Abkhazian", "abk", "ab"},
    {"Afar", "aar", "aa"},
    {"Afrikaans", "afr", "af"},
    {"Akan", "aka", "ak"},
    {"Albanian", "alb", "sq"},
    {"Amharic", "amh", "am"},
    {"Arabic", "ara", "ar"},
    {"Aragonese", "arg", "an"},
    {"Armenian", "arm", "hy"},
    {"Assamese", "asm", "as"},
    {"Avaric", "ava", "av"},
    {"Avestan", "ave", "ae"},
    {"Aymara", "aym", "ay"},
    {"Azerbaijani", "aze", "az"},
    {"Bambara", "bam", "bm"},
    {"Bashkir", "bak", "ba"},
    {"Basque", "baq", "eu"},
    {"Belarusian", "bel", "be"},
    {"Bengali", "ben", "bn"},
    {"Bihari", "bih", "bh"},
    {"Bislama", "bis", "bi"},
    {"Norwegian", "nob", "nb"},
    {"Bosnian", "bos", "bs"},
    {"Breton", "bre", "br"},
    {"Bulgarian", "bul", "bg"},
    {"Burmese", "bur", "my"},
    {"Catalan", "cat", "ca"},
    {"Khmer", "khm", "km"},
    {"Chamorro", "cha", "ch"},
    {"Chechen", "che", "ce"},
    {"Chichewa", "nya", "ny"},
    {"Chinese", "chi", "zh"},
    {"Chuvash", "chv", "cv"},
    {"Cornish", "cor", "kw"},
    {"Corsican", "cos", "co"},
    {"Cree", "cre", "cr"},
    {"Croatian", "hrv", "hr"},
    {"Czech", "cze", "cs"},
    {"Danish", "dan", "da"},
    {"Divehi", "div", "dv"},
    {"Dutch", "dut", "nl"},
    {"Dzongkha", "dzo", "dz"},
    {"English", "eng", "en"},
    {"Esperanto", "epo", "eo"},
    {"Estonian", "est", "et"},
    {"Ewe", "ewe", "ee"},
    {"Faroese", "fao", "fo"},
    {"Fijian", "fij", "fj"},
    {"Finnish", "fin", "fi"},
    {"French", "fre", "fr"},
    {"Fulah", "ful", "ff"},
    {"Gaelic", "gla", "gd"},
    {"Galician", "glg", "gl"},
    {"Ganda", "lug", "lg"},
    {"Georgian", "geo", "ka"},
    {"German", "ger", "de"},
    {"Greek", "gre", "el"},
    {"Guarani", "grn", "gn"},
    {"Gujarati", "guj", "gu"},
    {"Haitian", "hat", "ht"},
    {"Hausa", "hau", "ha"},
    {"Hebrew", "heb", "he"},
    {"Herero", "her", "hz"},
    {"Hindi", "hin", "hi"},
    {"HiriMotu", "hmo", "ho"},
    {"Hungarian", "hun", "hu"},
    {"Icelandic", "ice", "is"},
    {"Ido", "ido", "io"},
    {"Igbo", "ibo", "ig"},
    {"Indonesian", "ind", "id"},
    {"Interlingua", "ina", "ia"},
    {"Interlingue", "ile", "ie"},
    {"Inuktitut", "iku", "iu"},
    {"Inupiaq", "ipk", "ik"},
    {"Irish", "gle", "ga"},
    {"Italian", "ita", "it"},
    {"Japanese", "jpn", "ja"},
    {"Javanese", "jav", "jv"},
    {"Kalaallisut", "kal", "kl"},
    {"Kannada", "kan", "kn"},
    {"Kanuri", "kau", "kr"},
    {"Kashmiri", "kas", "ks"},
    {"Kazakh", "kaz", "kk"},
    {"Kikuyu", "kik", "ki"},
    {"Kinyarwanda", "kin", "rw"},
    {"Kirghiz", "kir", "ky"},
    {"Komi", "kom", "kv"},
    {"Kongo", "kon", "kg"},
    {"Korean", "kor", "ko"},
    {"Kuanyama", "kua", "kj"},
    {"Kurdish", "kur", "ku"},
    {"Lao", "lao", "lo"},
    {"Latin", "lat", "la"},
    {"Latvian", "lav", "lv"},
    {"Limburgan", "lim", "li"},
    {"Lingala", "lin", "ln"},
    {"Lithuanian", "lit", "lt"},
    {"Luba-Katanga", "lub", "lu"},
    {"Luxembourgish", "ltz", "lb"},
    {"Macedonian", "mac", "mk"},
    {"Malagasy", "mlg", "mg"},
    {"Malay", "may", "ms"},
    {"Malayalam", "mal", "ml"},
    {"Maltese", "mlt", "mt"},
    {"Manx", "glv", "gv"},
    {"Maori", "mao", "mi"},
    {"Marathi", "mar", "mr"},
    {"Marshallese", "mah", "mh"},
    {"Mongolian", "mon", "mn"},
    {"Nauru", "nau", "na"},
    {"Navajo", "nav", "nv"},
    {"NorthNdebele", "nde", "nd"},
    {"SouthNdebele", "nbl", "nr"},
    {"Ndonga", "ndo", "ng"},
    {"Nepali", "nep", "ne"},
    {"Sami", "sme", "se"},
    {"NorwegianNynorsk", "nno", "nn"},
    {"Norwegian", "nor", "no"},
    {"Occitan", "oci", "oc"},
    {"Ojibwa", "oji", "oj"},
    {"Oriya", "ori", "or"},
    {"Oromo", "orm", "om"},
    {"Ossetian", "oss", "os"},
    {"Pali", "pli", "pi"},
    {"Panjabi", "pan", "pa"},
    {"Persian", "per", "fa"},
    {"Polish", "pol", "pl"},
    {"Portuguese", "por", "pt"},
    {"Pushto", "pus", "ps"},
    {"Quechua", "que", "qu"},
    {"Romanian", "rum", "ro"},
    {"Romansh", "roh", "rm"},
    {"Rundi", "run", "rn"},
    {"Russian", "rus", "ru"},
    {"Samoan", "smo", "sm"},
    {"Sango", "sag", "sg"},
    {"Sanskrit", "san", "sa"},
    {"Sardinian", "srd", "sc"},
    {"Serbian", "srp", "sr"},
    {"Shona", "sna", "sn"},
    {"SichuanYi", "iii", "ii"},
    {"Sindhi", "snd", "sd"},
    {"Sinhala", "sin", "si"},
    {"Slovak", "slo", "sk"},
    {"Slovenian", "slv", "sl"},
    {"Somali", "som", "so"},
    {"Sotho", "sot", "st"},
    {"Spanish", "spa", "es"},
    {"Sundanese", "sun", "su"},
    {"Swahili", "swa", "sw"},
    {"Swati", "ssw", "ss"},
    {"Swedish", "swe", "sv"},
    {"Tagalog", "tgl", "tl"},
    {"Tahitian", "tah", "ty"},
    {"Tajik", "tgk", "tg"},
    {"Tamil", "tam", "ta"},
    {"Tatar", "tat", "tt"},
    {"Telugu", "tel", "te"},
    {"Thai", "tha", "th"},
    {"Tibetan", "tib", "bo"},
    {"Tigrinya", "tir", "ti"},
    {"Tonga", "ton", "to"},
    {"Tsonga", "tso", "ts"},
    {"Tswana", "tsn", "tn"},
    {"Turkish", "tur", "tr"},
    {"Turkmen", "tuk", "tk"},
    {"Twi", "twi", "tw"},
    {"Uyghur", "uig", "ug"},
    {"Ukrainian", "ukr", "uk"},
    {"Urdu", "urd", "ur"},
    {"Uzbek", "uzb", "uz"},
    {"Venda", "ven", "ve"},
    {"Vietnamese", "vie", "vi"},
    {"Volap\xA8\xB9"
     "k",
     "vol", "vo"},
    {"Walloon", "wln", "wa"},
    {"Welsh", "wel", "cy"},
    {"Frisian", "fry", "fy"},
    {"Wolof", "wol", "wo"},
    {"Xhosa", "xho", "xh"},
    {"Yiddish", "yid", "yi"},
    {"Yoruba", "yor", "yo"},
    {"Zhuang", "zha", "za"},
    {"Zulu", "zul", "zu"},
    {nullptr, nullptr, nullptr},
};

namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualFolded(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (FoldAscii(*a) != FoldAscii(*b)) return false;
    if (*a == 0) return true;
  }
}

const ST_LANGUAGE_STR* FindByName(const char* name) {
  char key[32] = {};
  if (name) std::strncpy(key, name, sizeof(key) - 1);
  if (char* dash = std::strchr(key, '-')) *dash = 0;
  for (const ST_LANGUAGE_STR* row = gszLangNameCodeList; row->szName; ++row)
    if (EqualFolded(key, row->szName)) return row;
  return nullptr;
}

// Low byte of each character, at most 255 of them.
void NarrowBytes(const wchar_t* text, char (&out)[256]) {
  int n = 0;
  if (text)
    for (; n < 255 && text[n]; ++n) out[n] = static_cast<char>(text[n] & 0xFF);
  out[n] = 0;
}

TString<wchar_t, 8> WidenBytes(const char* text) {
  if (!text) return TString<wchar_t, 8>();
  wchar_t wide[256];
  int n = 0;
  for (; n < 255 && text[n]; ++n)
    wide[n] = static_cast<wchar_t>(static_cast<unsigned char>(text[n]));
  wide[n] = 0;
  return TString<wchar_t, 8>(wide);
}

}  // namespace

const char* GetLang2Str(const char* name) {
  const ST_LANGUAGE_STR* row = FindByName(name);
  return row ? row->szCode2 : nullptr;
}

const char* GetLang3Str(const char* name) {
  const ST_LANGUAGE_STR* row = FindByName(name);
  return row ? row->szCode3 : nullptr;
}

const char* GetLangFullStr(const char* code) {
  if (!code) code = "";
  for (const ST_LANGUAGE_STR* row = gszLangNameCodeList; row->szName; ++row)
    if (EqualFolded(code, row->szCode3) || EqualFolded(code, row->szCode2)) return row->szName;
  return nullptr;
}

TString<wchar_t, 8> GetLang2Str(const wchar_t* name) {
  char narrow[256];
  NarrowBytes(name, narrow);
  return WidenBytes(GetLang2Str(narrow));
}

TString<wchar_t, 8> GetLang3Str(const wchar_t* name) {
  char narrow[256];
  NarrowBytes(name, narrow);
  return WidenBytes(GetLang3Str(narrow));
}

TString<wchar_t, 8> GetLangFullStr(const wchar_t* code) {
  char narrow[256];
  NarrowBytes(code, narrow);
  return WidenBytes(GetLangFullStr(narrow));
}
