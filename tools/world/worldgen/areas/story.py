"""What the story switches in the world: the music of the road, the falling rocks near the port,
the barking dog, the first flight point, the deer's cry, the map's objective
marks and the story's line boxes. Written to its own file, which scenes/Main.json includes beside
the story, since the line boxes belong to the game rather than to the map."""
from .. import scene as S
from ..templates import C

FILE = "story.json"
IN_WORLD = False  # not included by world.json (the map picture's scene has no story)
COMMENT = """
The story's objects in the world. Inactive until the story switches them (MusicaSaliendoVilla,
CaidaRocasPuerto, MusicaTension, every line box); the barking dog,
the first flight point, the deer's cry and the objective marks are always there. Each line box
takes a free Dialogos entry: 4 cemetery, 5 port, 6 fort, 7 and 8 the gate, 9 the boat sighting,
12 the tribe."""

# (id, name, point, Dialogos entry, trigger size)
LINE_BOXES = [
    ("cemetery_arrival", "CajaDialogoLlegadaCemen", (772, 58, 1265), 4, (8, 4, 14)),
    ("port_arrival", "DialogoLlegadaPuerto", (1165, 48, 1630), 5, (10, 4, 10)),
    ("fort_arrival", "DialogoLlegadaFuerte", (1322, 46, 1118), 6, (8, 4, 8)),
    ("gate_final1", "DialogoFinal1", (1150, 61, 1400), 7, (6, 4, 30)),
    ("gate_final2", "DialogoFinal2", (1150, 61, 1400), 8, (6, 4, 30)),
    ("boat_sighting", "DialogoVistaBarco", (1228, 46, 1650), 9, (6, 4, 10)),
    ("tribe_arrival", "BoxDialogoLlegadaTribu", (708, 63, 1030), 12, (12, 4, 8)),
]

# The hero's line of each box, in LangIndex order (es, en, pt, it, fr, de, ru, zh, ja, ko).
LINES = {
    4: ["El Cementerio de los Argentinos... el porton esta encadenado.",
        "The Cemetery of the Argentines... the gate is chained shut.",
        "O Cemitério dos Argentinos... o portão está acorrentado.",
        "Il Cimitero degli Argentini... il cancello è chiuso con le catene.",
        "Le cimetière des Argentins... le portail est fermé par des chaînes.",
        "Der Friedhof der Argentinier... das Tor ist mit Ketten verschlossen.",
        "Кладбище аргентинцев... ворота закованы цепью.",
        "阿根廷人的墓地……大门被铁链锁住了。",
        "アルゼンチン人の墓地……門が鎖で閉ざされている。",
        "아르헨티나인의 묘지... 문이 쇠사슬로 잠겨 있군."],
    5: ["El puerto de pescadores. Tiene que haber alguna forma de cruzar el rio.",
        "The fishing port. There must be some way across the river.",
        "O porto dos pescadores. Deve haver algum jeito de atravessar o rio.",
        "Il porto dei pescatori. Ci dev'essere un modo per attraversare il fiume.",
        "Le port de pêche. Il doit bien y avoir un moyen de traverser la rivière.",
        "Der Fischerhafen. Irgendwie muss man doch über den Fluss kommen.",
        "Рыбацкий порт. Должен быть какой-то способ переправиться через реку.",
        "渔港。一定有什么办法能渡过这条河。",
        "漁港だ。川を渡る方法が何かあるはずだ。",
        "어촌 항구군. 강을 건널 방법이 분명 있을 거야."],
    6: ["El Fuerte Colonial. La llave tiene que estar por aqui.",
        "The Colonial Fort. The key has to be around here somewhere.",
        "O Forte Colonial. A chave tem que estar por aqui.",
        "Il Forte Coloniale. La chiave dev'essere da qualche parte qui.",
        "Le fort colonial. La clé doit être quelque part par ici.",
        "Das Kolonialfort. Der Schlüssel muss hier irgendwo sein.",
        "Колониальный форт. Ключ должен быть где-то здесь.",
        "殖民要塞。钥匙一定就在这附近。",
        "植民地の砦だ。鍵はこのあたりのどこかにあるはずだ。",
        "식민지 요새군. 열쇠는 이 근처 어딘가에 있을 거야."],
    7: ["El porton esta abierto. Por fin puedo ir a casa.",
        "The gate is open. At last I can go home.",
        "O portão está aberto. Finalmente posso ir para casa.",
        "Il cancello è aperto. Finalmente posso tornare a casa.",
        "Le portail est ouvert. Je peux enfin rentrer chez moi.",
        "Das Tor ist offen. Endlich kann ich nach Hause.",
        "Ворота открыты. Наконец-то я могу вернуться домой.",
        "大门开了。我终于可以回家了。",
        "門が開いた。やっと家に帰れる。",
        "문이 열렸다. 드디어 집에 갈 수 있어."],
    8: ["Tengo un arma y los restos... ahora debo encontrar la casa del Ulbrenteza.",
        "I have a weapon and the remains... now I must find the Ulbrenteza's house.",
        "Tenho uma arma e os restos... agora preciso encontrar a casa do Ulbrenteza.",
        "Ho un'arma e i resti... ora devo trovare la casa dell'Ulbrenteza.",
        "J'ai une arme et les restes... je dois maintenant trouver la maison de l'Ulbrenteza.",
        "Ich habe eine Waffe und die Überreste... jetzt muss ich das Haus des Ulbrenteza finden.",
        "У меня есть оружие и останки... теперь нужно найти дом Ульбрентезы.",
        "我有了武器和遗骸……现在得找到乌尔布伦特萨的房子。",
        "武器と遺骸はある……あとはウルブレンテサの家を見つけるだけだ。",
        "무기와 유해는 챙겼어... 이제 울브렌테자의 집을 찾아야 해."],
    9: ["Ese bote esta roto... si lo reparo podria llegar hasta el Fuerte.",
        "That boat is broken... if I repair it, I could reach the Fort.",
        "Aquele barco está quebrado... se eu consertá-lo, poderia chegar ao Forte.",
        "Quella barca è rotta... se la riparassi, potrei raggiungere il Forte.",
        "Cette barque est cassée... si je la répare, je pourrais atteindre le fort.",
        "Das Boot ist kaputt... wenn ich es repariere, könnte ich das Fort erreichen.",
        "Эта лодка сломана... если я её починю, смогу добраться до форта.",
        "那条船坏了……要是能修好，我就能到要塞去了。",
        "あの船は壊れている……直せば砦まで行けるかもしれない。",
        "저 배는 부서졌군... 고치면 요새까지 갈 수 있을 텐데."],
    12: ["La Tribu... espero que sean amistosos.",
         "The Tribe... I hope they are friendly.",
         "A Tribo... espero que sejam amigáveis.",
         "La Tribù... spero che siano amichevoli.",
         "La tribu... j'espère qu'ils sont amicaux.",
         "Der Stamm... hoffentlich sind sie freundlich.",
         "Племя... надеюсь, они дружелюбны.",
         "部落……希望他们是友善的。",
         "部族の村だ……友好的だといいが。",
         "부족이군... 우호적이면 좋겠는데."],
}

# Where the map shows an objective: the port, Santo Antonio, cemetery, fort and tribe.
MARKS = [
    ("port", "PuertoObjetivoPos", (1200, 47, 1650)),
    ("santo_antonio", "SantoAntonioObjetivoPos", (905, 60, 1395)),
    ("cemetery", "PosCementerio", (725, 58, 1268)),
    ("fort", "PosFuerte", (1370, 50, 1100)),
    ("tribe", "PosTribu", (700, 64, 975)),
]

ROCKS = [(705, 78, 1585), (708, 80, 1590), (712, 76, 1588), (716, 82, 1593), (719, 77, 1586),
         (722, 79, 1591), (724, 75, 1589), (725, 81, 1595)]


def dog(w):
    x, z = 346, 1556
    y = w.ground(x, z)
    body = [S.shape("body", "box", (0, 0.4, 0), (0.35, 0.35, 0.8), C["darkwood"]),
            S.obj("head_joint", "Cabeza", pos=(0, 0.55, 0.45),
                  children=[S.shape("head", "box", (0, 0, 0), (0.25, 0.25, 0.3), C["darkwood"])])]
    return S.obj(w.id("story.dog"), "PerroLadrador", pos=(x, y, z), rot=(0, 200, 0),
                 components=[S.audio_source("perro/ladrido"), S.animator("Perro")],
                 children=body)


def music(w, oid, name, clip, point):
    return S.obj(w.id(oid), name, pos=point, active=False,
                 components=[S.audio_source(clip, play_on_awake=True, spatial=0)])


def rocks(w):
    kids = [S.box("rock%d" % n, (x - 715, y - 78, z - 1590), (2.2, 1.6, 2), C["darkstone"],
                  layer=S.ROCK, yaw=n * 37)
            for n, (x, y, z) in enumerate(ROCKS)]
    return S.obj(w.id("story.falling_rocks"), "CaidaRocasPuerto", pos=(715, 78, 1590),
                 active=False, children=kids)


def line_boxes(w):
    return [S.obj(w.id("story.box_" + oid), name, pos=point, layer=S.TRIGGERS, active=False,
                  components=[S.box_collider(size, trigger=True),
                              S.story_line_box(entry, LINES[entry])])
            for oid, name, point, entry, size in LINE_BOXES]


def build(w):
    out = [dog(w),
           music(w, "story.music_village", "MusicaSaliendoVilla", "musica/saliendo_villa",
                 (420, 57, 1545)),
           music(w, "story.music_tension", "MusicaTension", "musica/tension", (690, 58, 1560)),
           rocks(w),
           S.obj(w.id("story.first_flight"), "PrimerPuntoHuida", pos=(645, 57, 1552)),
           # Beside the fawn (691, 1563), not under it: the fawn goes off in the same frame.
           S.obj(w.id("story.deer_cry"), "CiervoDolor", pos=(692, 57.5, 1563),
                 components=[S.audio_source("ciervo/dolor")])]
    for oid, name, point in MARKS:
        out.append(S.obj(w.id("story.mark_" + oid), name, pos=point))
    out += line_boxes(w)
    return out
