// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help_guide.h"

#include <string>

namespace ui {
namespace {

// Holds the French user guide as a constant table of HTML fragments and turns it into complete,
// cross-linked pages on first use. GuidePages walks the table by index and calls PageHtml for each
// entry, which frames the stored body with a title, a heading and the same navigation line above
// and below, its anchors built by Link. The position in the table therefore decides the
// navigation, and the first entry serves as the contents page. The finished pages are kept for the
// rest of the program, so later calls only hand back the same vector.
struct PageText {
  // Both the page's identity in the finished list and the target that links are written against.
  // PageHtml takes it from here for the navigation, but the bodies spell the names out by hand, as
  // in fiches.html#enregistrer, so renaming a page means changing those hrefs as well. Names have
  // to stay distinct, or a link would no longer point to one page.
  const char* name;
  // Inserted twice by PageHtml, as the document title and as the top heading, which is why the
  // bodies begin with a paragraph, a table or a second-level heading and do not repeat it. It goes
  // into the HTML unescaped: an apostrophe, as in the first title, is fine there, but an ampersand
  // or an angle bracket would have to be written as an entity.
  const char* title;
  // An HTML fragment, without html, head or body tags, since PageHtml supplies them. The bodies
  // are raw string literals, so quotes, line breaks and backslashes stand for themselves, and a
  // closing parenthesis directly followed by a double quote would end the literal early. The id
  // attributes on the headings are the targets of links from this and other pages: changing one
  // breaks the hrefs that end in it. Ids only need to be unique within a page; « charger » exists
  // both in liste.html and in photos.html.
  const char* body;
};

// In reading order: "Précédent" and "Suivant" follow it.
constexpr PageText kPages[] = {
    {"index.html", "Aide d'Orvenne", R"(
<p>Orvenne est un carnet d'observation pour l'astronome amateur. Chaque observation y est notée sur
une <b>fiche</b>. Ce guide explique comment s'en servir.</p>
<h2>Sommaire</h2>
<ul>
<li><a href="fiches.html">Les fiches</a> : ce qu'est une fiche, la remplir et l'enregistrer
  (<a href="fiches.html#enregistrer">le tiret pour les champs vides</a>)</li>
<li><a href="liste.html">La liste des fiches</a> : charger, mettre à jour et supprimer une fiche,
  <a href="liste.html#rechercher">rechercher</a> et <a href="liste.html#trier">trier</a></li>
<li><a href="photos.html">Les photos</a></li>
<li><a href="compagnons.html">Vision nocturne et Selvane</a></li>
<li><a href="papier.html">La fiche vierge et l'impression</a></li>
<li><a href="lieux.html">Les lieux d'observation</a></li>
<li><a href="programmes.html">Les programmes d'observation</a> : Messier et Caldwell</li>
<li><a href="clavier.html">Raccourcis clavier</a></li>
<li><a href="donnees.html">Le fichier des fiches et sa sauvegarde</a></li>
</ul>
)"},
    {"fiches.html", "Les fiches", R"(
<h2 id="fiche">Qu'est-ce qu'une fiche ?</h2>
<p>Une fiche décrit une observation : l'objet observé (son <b>nom</b>, un <b>autre nom</b> et son
<b>type</b>), la <b>date</b> et l'<b>heure</b>, le <b>lieu</b>, des <b>informations
complémentaires</b>, les <b>conditions atmosphériques</b>, les <b>instruments</b> et
<b>équipements</b> utilisés, les <b>détails de l'observation</b> et, si vous le souhaitez, une
<a href="photos.html">photo</a>.</p>
<h2 id="remplir">Remplir le formulaire</h2>
<p>Les champs se trouvent à gauche de la fenêtre ; les détails de l'observation à droite. La touche
Tab passe d'un champ au suivant (voir <a href="clavier.html#tab">l'ordre de la touche Tab</a>). Le
bouton à l'horloge, à côté de l'heure, inscrit la date et l'heure du moment où vous cliquez. La date se
choisit dans le calendrier qui s'ouvre à côté d'elle, ou se tape : après <b>Ctrl+A</b>, la date
tapée remplace la date entière.</p>
<h2 id="propositions">Les propositions pendant la frappe</h2>
<p>Pendant que vous tapez dans « Nom », une liste propose jusqu'à dix objets du catalogue dont un nom
commence par ce qui est tapé (« m 42 », « ngc1976 », « Orion », « Saturne ») : désignation, nom
français, type et constellation. Dans « Lieu », elle propose les <a href="lieux.html">lieux
d'observation</a> notés, et dans « Instrument(s) » les télescopes de la fenêtre « Instruments », dont
le nom contient ce qui est tapé, sans tenir compte des majuscules ni des accents. Les flèches
<b>Haut</b> et <b>Bas</b> se déplacent dans la liste, <b>Entrée</b> ou un clic choisit, <b>Échap</b>
la ferme ; la frappe continue dans le champ. La liste s'ouvre à côté du champ et laisse voir les champs
du dessous : un clic hors de la liste la ferme et atteint ce qu'il visait. Un objet choisi garde le nom
tapé, écrit comme le catalogue l'écrit : « ngc2392 » devient « NGC 2392 », « m42 » « M 42 ».</p>
<p>Quand « Nom » désigne un objet du catalogue, au choix dans la liste ou en quittant le champ,
Orvenne remplit « Autre nom » (le nom usuel de l'objet, sinon sa désignation) et « Type »
(« amas + nébulosité », « planète »…), <b>seulement s'ils sont vides</b> : ce que vous y avez tapé
reste. Quand vous entrez dans un champ ainsi rempli (clic ou Tab), son texte est sélectionné : ce que
vous tapez le remplace. L'info-bulle de « Nom » présente alors l'objet : désignation et nom, type, constellation,
magnitude et taille, position J2000.</p>
<h2 id="enregistrer">Enregistrer une nouvelle fiche</h2>
<p>Cliquez sur « Enregistrer » et répondez Oui. <b>Tous les champs doivent contenir quelque
chose</b> : pour un champ qui n'a rien à dire, tapez simplement un tiret « - » (la touche 6 du
clavier). Si un champ est vide, Orvenne vous le signale et n'enregistre rien ; le formulaire garde
ce que vous avez tapé. Une fois la fiche enregistrée, elle apparaît au bas de la
<a href="liste.html">liste</a> et le formulaire se vide pour la fiche suivante.</p>
<h2 id="nouveau">Repartir d'un formulaire vide</h2>
<p>« Nouveau » (<b>Ctrl+N</b>) efface le formulaire (après confirmation) et remet la date du jour.
« Nouvelle fiche de la même séance » (<b>Ctrl+Shift+N</b>) commence la fiche suivante de la même
séance d'observation, à partir de la dernière fiche enregistrée ou chargée : elle en reprend le lieu,
les conditions atmosphériques, les instruments et les équipements, inscrit la date et l'heure du
moment, et laisse vides l'objet, les informations complémentaires et les détails.</p>
)"},
    {"liste.html", "La liste des fiches", R"(
<p>La liste, en bas à droite, montre toutes les fiches enregistrées : nom de l'objet, autre nom, type,
date, heure et lieu. Tant qu'aucune colonne n'est choisie pour les trier, elles y sont dans l'ordre
où elles ont été enregistrées, la plus ancienne en haut.</p>
<h2 id="rechercher">Rechercher</h2>
<p>Le champ « Rechercher… », sur la ligne du titre « Base de données : », se rejoint de partout avec
<b>Ctrl+F</b>. Pendant la frappe, la liste ne garde que les fiches dont les textes contiennent tous
les mots tapés, sans tenir compte des majuscules ni des accents (« nebuleuse » trouve
« Nébuleuse ») ; une date tapée comme 03/2026, 2026-03 ou 15.3.2026 trouve les fiches de ce mois ou
de ce jour. La barre d'état indique alors « N fiches sur M ». <b>Échap</b> vide le champ et la liste
montre de nouveau toutes les fiches.</p>
<h2 id="trier">Trier</h2>
<p>Un clic sur le titre d'une colonne trie la liste selon cette colonne (les dates comme des dates,
« M8 » avant « M42 ») ; un second clic sur le même titre inverse l'ordre. Une flèche sur le titre
montre l'ordre choisi. La recherche et le tri se combinent, et chaque ligne charge, met à jour ou
supprime toujours sa propre fiche.</p>
<h2 id="charger">Charger une fiche</h2>
<p>Cliquez sur une ligne : la fiche s'affiche dans le formulaire, avec sa photo.</p>
<h2 id="modifier">Mettre à jour une fiche</h2>
<p>Chargez la fiche, modifiez ce qui doit l'être, puis cliquez sur « Mise à jour » (<b>Ctrl+M</b>). La fiche
sélectionnée dans la liste est remplacée par le contenu du formulaire et Orvenne confirme la mise à
jour.</p>
<h2 id="supprimer">Supprimer une fiche</h2>
<p>Sélectionnez la fiche dans la liste puis cliquez sur « Supprimer » ou appuyez sur <b>Suppr</b> : Orvenne demande confirmation
en nommant la fiche. Une fiche supprimée ne peut pas être retrouvée, sauf dans une
<a href="donnees.html#sauvegarde">sauvegarde</a>.</p>
<h2 id="menu">Le menu d'une ligne</h2>
<p>Un clic droit sur une ligne propose « Imprimer la fiche… » et « Exporter la fiche en PDF… »
(voir <a href="papier.html#imprimer">l'impression</a>). Sur une ligne comme sous la dernière, il
propose aussi « Exporter toutes les fiches en CSV… » et « Sauvegarder la base de données… » (voir
<a href="donnees.html#sauvegarde">la sauvegarde</a>), puis « Instruments… » et « Ajouter
l'oculaire… » (voir <a href="#instruments">les instruments</a>).</p>
<h2 id="instruments">Les instruments</h2>
<p>« Instruments… », dans le menu du clic droit sur la liste, ouvre la fenêtre <b>Instruments</b> :
vos télescopes (nom, type, diamètre et focale en mm), oculaires (nom, focale en mm, champ apparent
en degrés, vide s'il est inconnu, et pour un zoom sa plus longue focale), Barlows et réducteurs
(nom, facteur : plus de 1 pour une Barlow, moins de 1 pour un réducteur), filtres (nom, type), et
jumelles et œil nu (nom, diamètre en mm, grossissement, 1 pour l'œil nu, champ réel en degrés
s'il est connu). Choisissez la catégorie à gauche ; « Ajouter » enregistre les
champs comme un nouvel instrument, un clic sur une ligne remplit les champs, « Enregistrer » y
écrit vos changements et « Supprimer » l'efface après confirmation. Les nombres s'écrivent avec une
virgule ou un point (203,2 ou 203.2) et doivent être positifs ; sinon Orvenne nomme le champ à
corriger. Les instruments sont gardés dans le fichier des fiches, à côté d'elles.</p>
<p>« Ajouter l'oculaire… », dans le même menu, ouvre une fenêtre où choisir, chacun dans sa liste,
le télescope, l'oculaire puis, s'il y en a, la Barlow ou le réducteur, et ajoute sous le contenu du champ « Equipement(s) » une ligne comme
« Oculaire Panoptic 35 mm + Barlow 2× : 69×, champ 1,0°, pupille 3,0 mm » : le grossissement
(focale du télescope × facteur ÷ focale de l'oculaire), le champ réel (champ apparent ÷
grossissement) et la pupille de sortie (diamètre ÷ grossissement). Le texte déjà écrit est gardé.
Un oculaire dont le nom donne déjà la focale (« Nagler 31 ») n'est pas suivi de sa focale une
seconde fois.</p>
)"},
    {"photos.html", "Les photos", R"(
<p>Chaque fiche peut garder une photo : un dessin scanné, une image prise au smartphone ou à la
caméra.</p>
<h2 id="charger">Ajouter une photo</h2>
<p>Cliquez sur « Charger » sous le cadre de la photo et choisissez une image PNG, JPEG, JPEG 2000 ou
BMP. Elle s'affiche réduite dans le cadre ; le fichier lui-même est gardé tel quel, octet pour
octet, avec la fiche lorsque vous l'enregistrez ou la mettez à jour.</p>
<h2 id="voir">Voir la photo en grand</h2>
<p>Un double clic sur la photo l'ouvre dans sa propre fenêtre, avec ses vraies proportions, ajustée
à la fenêtre. La touche « 1 » (sur un clavier français, celle du « & », sans Maj ; ou un double clic dans la fenêtre) la montre à 100 %, « F » l'ajuste
de nouveau ; la molette zoome sous le pointeur, un glisser la déplace, Échap ferme la fenêtre. Une
très grande image y est montrée réduite, à 16 mégapixels au plus.</p>
<h2 id="retirer">Retirer une photo</h2>
<p>Un clic droit sur la photo propose « Retirer la photo » ; après confirmation, le formulaire n'a
plus de photo. La fiche enregistrée la perd lorsque vous cliquez sur « Mise à jour ». « Nouveau »
vide aussi le formulaire et sa photo.</p>
)"},
    {"compagnons.html", "Vision nocturne et Selvane", R"(
<h2 id="vision">Vision nocturne</h2>
<p>L'interrupteur sous la photo lance <b>Carmelle</b>, qui teinte tout l'écran en rouge pour
préserver l'adaptation de vos yeux à l'obscurité. Les fenêtres d'Orvenne et de Selvane passent
alors en couleurs de nuit, lisibles en rouge seul : fonds sombres, textes rouges. Un second clic sur
l'interrupteur rend à l'écran et aux fenêtres leurs couleurs. Carmelle reste active si vous quittez
Orvenne.</p>
<h2 id="luminosite">La luminosité du filtre rouge</h2>
<p>Un clic droit sur l'interrupteur règle la « Luminosité du filtre rouge », de 10 % à 100 % ;
elle est de 60 % tant que vous ne l'avez pas changée et s'applique aussitôt. Plus elle est basse,
plus l'écran est sombre et mieux vos yeux restent adaptés à la nuit.</p>
<h2 id="selvane">Selvane, les phases de la Lune</h2>
<p>Le bouton « Selvane » ouvre un programme compagnon qui montre la Lune de ce soir, sa fraction
éclairée, son âge et les prochaines phases, ainsi que, pour votre premier lieu d'observation (ou
celui choisi dans sa liste), le lever et le coucher de la Lune du jour et sa hauteur maintenant. La phase de la Lune figure aussi sur chaque
<a href="papier.html#imprimer">fiche imprimée</a>.</p>
<p>Orvenne cherche ces deux programmes à côté de lui-même, puis dans les dossiers du chemin
d'exécution (PATH), jamais dans le dossier de travail.</p>
)"},
    {"papier.html", "La fiche vierge et l'impression", R"(
<h2 id="vierge">La fiche vierge</h2>
<p>Le bouton « Fiche » ouvre <b>Fiche.pdf</b>, une fiche d'observation vierge à imprimer et à remplir
à la main à l'oculaire : objet, heures de début et de fin (locale et TU), échelles de turbulence et
de transparence, magnitude limite, Lune, température, vent, instrument, oculaire, grossissement,
filtre, un grand cercle pour le croquis et des lignes pour les notes.</p>
<p>Si le dossier de travail ne contient pas de Fiche.pdf, Orvenne y écrit la sienne avant de
l'ouvrir ; un Fiche.pdf déjà présent (le vôtre, par exemple) n'est jamais remplacé. Si aucune
application ne sait ouvrir les PDF, Orvenne indique où se trouve le fichier.</p>
<h2 id="imprimer">Imprimer une fiche</h2>
<p>Sélectionnez une fiche dans la liste et appuyez sur <b>Ctrl+P</b>, ou faites un clic droit sur sa
ligne et choisissez « Imprimer la fiche… ». La fiche est mise en page sur du papier A4 : tous ses
champs, la photo réduite sans être déformée, le ciel de l'observation quand la fiche est prise à
un lieu d'observation connu (sinon la phase et la fraction éclairée de la Lune à la date de
l'observation), ce que le catalogue dit de l'objet quand il le connaît, et en pied de page le nom
du fichier et le numéro de la fiche. Les textes longs
continuent sur les pages suivantes.</p>
<h2 id="pdf">Exporter une fiche en PDF</h2>
<p>Le clic droit sur une ligne propose aussi « Exporter la fiche en PDF… », qui demande où écrire le
fichier. Depuis un terminal, <code>orvenne --pdf 12 fiche12.pdf</code> écrit la fiche numéro 12 du
fichier Orvenne.sqlite du dossier courant sans ouvrir de fenêtre.</p>
)"},
    {"lieux.html", "Les lieux d'observation", R"(
<p>La fenêtre « Lieux d'observation » s'ouvre par <b>Ctrl+L</b>, par le clic droit sur la liste ou
par le clic droit dans le champ « Lieu » de la fiche (« Lieux d'observation… », en dernier, après
les commandes d'édition). À gauche, les lieux déjà notés ; à droite, les champs du lieu choisi :
nom, latitude, longitude, altitude en mètres, fuseau horaire (un nom comme Europe/Paris, celui de
l'ordinateur pour un nouveau lieu), classe de Bortle de 1 à 9, mesure SQM (l'une, l'autre ou les deux), et notes.</p>
<p>Les coordonnées se collent comme on les trouve : 43.7533, 43,7533, 43°45'12" N, N 43 45 12,
-6.9, 6°55' O (ou W, E). « Ajouter » note un nouveau lieu, « Enregistrer » garde les changements du
lieu choisi, « Supprimer » l'efface après confirmation. Un champ qui ne convient pas est nommé
dans un message et rien n'est écrit.</p>
<p>Une fiche est prise à un lieu quand son champ « Lieu » porte le nom de ce lieu, sans tenir compte
des majuscules, des accents ni des espaces autour. Depuis un terminal, <code>orvenne --ciel 12</code>
écrit alors le ciel de la fiche 12 vu de son lieu, à sa date et à son heure.</p>
<h2 id="ciel">Le ciel de l'observation</h2>
<p><b>Ctrl+E</b>, ou « Ciel de l'observation… » dans le clic droit sur la liste, ouvre une fenêtre qui
montre le ciel de la fiche chargée, vu de son lieu, à sa date et à son heure (l'heure légale du
fuseau du lieu, heure d'été comprise) : l'instant en temps universel, l'état du ciel (jour,
crépuscules ou nuit), la hauteur du Soleil, son coucher et son lever, la nuit astronomique, puis la
Lune : fraction éclairée, âge, phase, hauteur, lever et coucher. Les heures du coucher, de la nuit
et de la Lune sont celles des horloges du lieu (« 17 h 16 »), suivies de l'abréviation du fuseau
(« 17 h 16 CET ») quand l'horloge de l'ordinateur en montrerait une autre. Quand le catalogue connaît le
« Nom » de la fiche (ou son « Autre nom »), la hauteur, l'azimut et la masse d'air de l'objet
suivent, et la fenêtre dit si l'objet était sous l'horizon. Elle suit la fiche chargée dans la
liste ; si son lieu n'est aucun des lieux d'observation, elle le dit.</p>
<p>Le bouton « Insérer dans les informations complémentaires » ajoute un résumé de ce ciel, en
quelques lignes, au champ « Informations complémentaires » de la fiche, une seule fois. Comme un
texte tapé, il n'est gardé qu'à l'enregistrement de la fiche.</p>
)"},
    {"programmes.html", "Les programmes d'observation", R"(
<p>La fenêtre « Programmes d'observation » s'ouvre par <b>Ctrl+G</b> ou par le clic droit sur la
liste (« Programmes d'observation… »). Elle montre les 110 objets du catalogue de Messier (M 1 à
M 110) ou les 109 du catalogue de Caldwell (C 1 à C 109), au choix des boutons « Messier » et
« Caldwell » : numéro, désignation, nom, type, constellation, une coche ✔ quand au moins une fiche
observe l'objet, la date de la première observation et le nombre de fiches. La ligne du bas dit
où en est le programme, par exemple « 47 objets observés sur 110 ».</p>
<p>Une fiche observe un objet quand son « Nom », ou à défaut son « Autre nom », désigne cet objet :
« M 42 », « m42 », « NGC 1976 » et « Grande nébuleuse d'Orion » comptent tous pour M 42. Les
boutons « tous », « observés » et « à observer » choisissent les objets montrés ; « numéro »,
« constellation » et « type » les trient ; le filtre et le tri choisis restent enfoncés, en gras. Un double clic sur un objet observé charge sa première
fiche dans le formulaire, en demandant d'abord, comme un clic dans la liste, s'il faut abandonner
les modifications non enregistrées. La fenêtre suit les fiches enregistrées, importées ou écrites
par un autre programme.</p>
<p>« Exporter en CSV… » écrit les objets montrés dans un fichier CSV, et « Imprimer… » imprime tout
le programme sur une page A4, une case cochée ou vide par objet.</p>
<p>Le catalogue du ciel est celui d'OpenNGC, de Mattia Verga et de ses contributeurs, publié sous
licence Creative Commons Attribution – Partage dans les mêmes conditions 4.0 (CC BY-SA 4.0) ;
Orvenne y ajoute les noms français. La fenêtre « À propos » le rappelle aussi.</p>
)"},
    {"clavier.html", "Raccourcis clavier", R"(
<h2 id="raccourcis">Les raccourcis</h2>
<table cellpadding="4">
<tr><td><b>Ctrl+N</b></td><td>« Nouveau » : vide le formulaire (après confirmation)</td></tr>
<tr><td><b>Ctrl+Shift+N</b></td><td>« Nouvelle fiche de la même séance »</td></tr>
<tr><td><b>Ctrl+S</b></td><td>« Enregistrer » : enregistre le formulaire comme nouvelle fiche</td></tr>
<tr><td><b>Ctrl+M</b></td><td>« Mise à jour » : remplace la fiche sélectionnée par le formulaire</td></tr>
<tr><td><b>Suppr</b></td><td>dans la liste, « Supprimer » : supprime la fiche sélectionnée (après
confirmation) ; dans un champ, la touche efface comme d'habitude</td></tr>
<tr><td><b>Ctrl+P</b></td><td>imprime la fiche sélectionnée dans la liste</td></tr>
<tr><td><b>Ctrl+F</b></td><td>va au champ « Rechercher… »</td></tr>
<tr><td><b>Échap</b></td><td>dans « Rechercher… », vide le champ ; dans les questions d'Orvenne,
répond Non ; ferme les fenêtres des lieux, des instruments et du ciel de l'observation</td></tr>
<tr><td><b>F1</b></td><td>ouvre cette aide (ou la ramène au premier plan)</td></tr>
<tr><td><b>Ctrl+Q</b></td><td>« Quitter » : ferme Orvenne (après confirmation)</td></tr>
<tr><td><b>Alt+F4</b></td><td>ferme la fenêtre, comme sa case de fermeture</td></tr>
<tr><td><b>Ctrl+L</b></td><td>ouvre les <a href="lieux.html">lieux d'observation</a></td></tr>
<tr><td><b>Ctrl+E</b></td><td>ouvre le <a href="lieux.html#ciel">ciel de l'observation</a> de la fiche
chargée</td></tr>
<tr><td><b>Ctrl+G</b></td><td>ouvre les <a href="programmes.html">programmes d'observation</a> (Messier,
Caldwell)</td></tr>
<tr><td><b>Haut</b>, <b>Bas</b></td><td>dans la liste, sélectionnent et chargent la fiche précédente ou
suivante</td></tr>
<tr><td><b>Menu</b></td><td>dans la liste, ouvre le menu de la ligne sélectionnée</td></tr>
<tr><td><b>Espace</b></td><td>sur l'interrupteur de vision nocturne, le bascule</td></tr>
</table>
<p>Les boutons de la barre d'outils rappellent leur raccourci dans la bulle qui s'affiche sous le
pointeur.</p>
<p>Avec un lecteur d'écran (Orca), les boutons de la barre d'outils se lisent par leur nom et
s'actionnent par « Appuyer », l'interrupteur se lit « Vision nocturne » avec son état, et chaque champ
par le nom de son étiquette.</p>
<h2 id="tab">L'ordre de la touche Tab</h2>
<p>Tab passe d'un élément au suivant dans cet ordre, Maj+Tab dans l'ordre inverse : Nom, Autre nom,
Type, Date, Heure, le bouton à l'horloge, Lieu, Informations complémentaires, Conditions
atmosphériques, Instrument(s), Equipement(s), Détails, le bouton « Charger », l'interrupteur de
vision nocturne, Rechercher, puis la liste des fiches.</p>
)"},
    {"donnees.html", "Le fichier des fiches et sa sauvegarde", R"(
<h2 id="fichier">Où sont les fiches ?</h2>
<p>Toutes les fiches, photos comprises, sont dans un seul fichier, <b>Orvenne.sqlite</b>, situé dans le
dossier depuis lequel Orvenne a été lancé (le dossier de travail). Orvenne le crée au premier
lancement. Lancé depuis un autre dossier, Orvenne ouvre ou crée un autre fichier : lancez-le toujours
depuis le même dossier. Lancé depuis le menu des applications, Orvenne travaille dans le dossier
Orvenne de vos Documents (à défaut, ~/Orvenne), qu'il crée au besoin. La barre d'état montre le
chemin complet du fichier ouvert.</p>
<h2 id="sauvegarde">Sauvegarder</h2>
<p>Chaque jour, au premier lancement, Orvenne copie le fichier des fiches dans le dossier
<b>sauvegardes</b> situé à côté de lui, sous un nom daté comme Orvenne-2026-03-14-213015.sqlite, et
garde les cinq copies les plus récentes. La copie se fait pendant que vous travaillez ; si elle
échoue, la barre d'état le dit. Pour ne plus en faire, écrivez la ligne <code>sauvegardes=non</code>
dans le fichier ~/.config/orvenne/orvenne.conf.</p>
<p>Ces copies restent sur le même disque : copiez-en régulièrement une ailleurs, sur une clé USB, un
disque externe ou un autre ordinateur. « Sauvegarder la base de données… », dans le menu du clic
droit sur la liste, écrit une copie vérifiée dans le dossier choisi ; <code>orvenne --backup DOSSIER</code>, lancé depuis le
dossier des fiches, écrit une copie vérifiée dans DOSSIER, même pendant qu'Orvenne est ouvert.</p>
<p>« Exporter toutes les fiches en CSV… », dans le même menu, ou
<code>orvenne --export-csv fiches.csv</code> écrit toutes les fiches dans un tableau pour les
tableurs (un texte qui commence par =, +, - ou @ suivi d'autre chose, ou par une apostrophe, y
reçoit une apostrophe devant lui). Ces commandes, comme <code>--pdf</code> et
<code>--export-oal</code>, lisent aussi un fichier de fiches que vous pouvez seulement lire, et
écrivent dans un tube nommé ou dans <code>/dev/stdout</code> sans le remplacer.</p>
<h2 id="echanger">Échanger avec d'autres logiciels</h2>
<p>Le format OAL 2.1 (Open Astronomy Log) est celui que les logiciels d'observation échangent.
Dans le menu du clic droit sur la liste, « Exporter la sélection en OAL… » et « Exporter toutes les
fiches en OAL… » écrivent un fichier .xml, les photos à côté de lui ; « Importer un fichier OAL… »
ajoute les fiches d'un tel fichier, d'Orvenne ou d'un autre logiciel. Depuis un terminal,
<code>orvenne --export-oal fiches.xml</code> et <code>orvenne --import-oal fiches.xml</code> font de
même, lancés depuis le dossier des fiches. Une fiche déjà présente, identique dans ses onze textes
et sa photo, n'est pas ajoutée une seconde fois ; qu'un texte (l'instrument, l'atmosphère…) ou la
photo diffère, et c'est une autre fiche. Une fenêtre d'Orvenne ouverte sur ce fichier montre les
fiches importées ainsi dans la seconde qui suit.</p>
<p>Les lieux et les instruments voyagent avec les fiches : jumelles et œil nu, oculaires zoom,
grossissement noté. Ce qu'OAL ne sait pas écrire part dans les séances, une ligne chacun : dans
leurs commentaires « Nom du lieu : », « Fuseau du lieu : Europe/Paris », « Bortle du lieu : »,
« SQM du lieu : » et « Notes du lieu : », dans leur équipement « Type du télescope : ». Orvenne
les relit, si bien qu'un fichier exporté puis importé dans un dossier vide redonne les mêmes lieux
et instruments. À l'import, une fiche porte dans « Lieu » le nom de son lieu, les lieux et les
instruments entrent avec les fiches, tous ou aucun, et un équipement qu'OAL ne connaît pas là où
le fichier le met (une caméra <code>ccdCameraType</code>) est laissé de côté, avec une ligne qui le
dit.</p>
<h2 id="restaurer">Restaurer</h2>
<p>Quittez Orvenne, remplacez Orvenne.sqlite par la copie (renommée Orvenne.sqlite), puis relancez
Orvenne depuis ce dossier.</p>
)"},
};

// Builds one HTML anchor from a target and its visible text. Neither is escaped, so a double quote
// in the target would close the href early and an angle bracket in the text would be taken for a
// tag. The callers here pass page names from kPages and fixed French words, which contain neither.
// Both pointers must be non-null and end in a zero byte, because they are appended as C strings.
std::string Link(const char* target, const char* text) {
  // The first piece is made a std::string because the plus operator cannot join two character
  // pointers; from there on the rest is appended from left to right. With the target liste.html
  // and the text Suivant, the result is an anchor whose href is liste.html, in double quotes, and
  // which shows Suivant.
  return std::string("<a href=\"") + target + "\">" + text + "</a>";
}

// Assembles the whole document for the entry at index, which must be below the number of entries
// in kPages: there is no check before the table is read. The neighbours come from index - 1 and
// index + 1, so inserting, removing or moving an entry renews the navigation of the pages around
// it with no other change here. The contents list in the body of index.html is written by hand,
// though, and has to be kept in step with the table.
std::string PageHtml(std::size_t index) {
  // A reference is enough: kPages has static storage, so the entry and the literals it points to
  // outlive this call.
  const PageText& page = kPages[index];
  // Collects the links first and is wrapped in a paragraph only once they are complete. Starting
  // empty matters, because add uses emptiness to recognise the first link.
  std::string nav;
  // Puts the separator before a link only when another one already stands there, so the line
  // neither starts nor ends with a dot whichever of the three links are left out. For the first
  // page the result is Suivant alone; for a middle page it is Sommaire · Précédent · Suivant; for
  // the last it is Sommaire · Précédent. The lambda captures nav by reference, since it has to
  // extend the string of the enclosing function and not a copy.
  auto add = [&nav](const std::string& link) { nav += (nav.empty() ? "" : " · ") + link; };
  // The contents page is taken to be entry 0, whatever its name, so index.html has to stay first
  // in the table. It gets no link to itself. On the second page, index 1, this link and the next
  // one both lead to index.html, once as the contents and once as the page before.
  if (index > 0) add(Link(kPages[0].name, "Sommaire"));
  // The guard also protects the subtraction: index is unsigned, so for the first page index - 1
  // would wrap round to the largest value and read far outside the table. For index 3,
  // photos.html, it links to entry 2, liste.html.
  if (index > 0) add(Link(kPages[index - 1].name, "Précédent"));
  // Adding on the left side keeps the test free of subtraction and stops at the last entry. With
  // the ten pages of the table, index 8 gives 9 < 10 and links to donnees.html, while index 9
  // gives 10 < 10, which is false, so the last page has no Suivant. Because the bound comes from
  // std::size, a page appended to the table gets its link without a change here.
  if (index + 1 < std::size(kPages)) add(Link(kPages[index + 1].name, "Suivant"));
  // Must come after the last call to add: from here on nav holds a finished paragraph, and a
  // further link would land behind its closing tag. Wrapping it once also lets the same string be
  // used at both ends of the page.
  nav = "<p>" + nav + "</p>";
  // Puts the page together in document order: title, navigation, heading, body, a rule, and the
  // navigation again, so that a reader at the end of a long page can go on without scrolling back.
  // The body is inserted as it stands, so a tag left open in a table entry would spill over into
  // the rule and the lower navigation. The leading std::string is again what makes the chain of
  // plus operators valid for the character pointers.
  return std::string("<html><head><title>") + page.title + "</title></head><body>" + nav + "<h1>" + page.title +
         "</h1>" + page.body + "<hr/>" + nav + "</body></html>";
}

}  // namespace

// Gives access to the finished guide, in the order of kPages, so the contents page is the first
// element. The caller gets a reference to a vector owned by this function, not a copy: it stays
// valid until the static objects are destroyed at program exit, and being const it cannot be
// altered through the reference. Code that itself runs during that destruction should not count on
// it.
const std::vector<tk::HelpPage>& GuidePages() {
  // A static local is initialised when control first passes here, so a run that never asks for the
  // guide never builds its pages. The language makes concurrent first calls wait for a single
  // initialisation, so no lock is needed. Should building throw, for instance for lack of memory,
  // the variable counts as uninitialised and the next call tries again. The lambda is called on
  // the spot, which lets the vector be filled in a loop and still be declared const.
  static const std::vector<tk::HelpPage> pages = [] {
    // Local to the lambda, so a half-filled list is never visible to a caller, and if building a
    // page throws it is simply destroyed with what it holds.
    std::vector<tk::HelpPage> made;
    // Runs over the table by index and not by element because PageHtml needs the position to find
    // the neighbours. It also keeps i below the size of the table, which is the precondition
    // PageHtml relies on. The name passed on is the same one the links use as their target, so
    // with i = 2 the page named liste.html is the one that fiches.html reaches through Suivant and
    // photos.html through Précédent.
    for (std::size_t i = 0; i < std::size(kPages); ++i) made.push_back({kPages[i].name, PageHtml(i)});
    // Returned by plain name, so the vector is moved or built in place and the pages' HTML is not
    // copied a second time.
    return made;
  }();
  // After the first successful call this is all that happens: the same vector comes back, and
  // references or pointers to its elements remain good between calls because nothing adds to it
  // later.
  return pages;
}

}  // namespace ui
