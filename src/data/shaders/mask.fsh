#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_alpha_texture;

void main()
{
    vec4 c = texture2D(u_texture0, v_texCoord);
    c.a = texture2D(u_alpha_texture, v_texCoord).r;
    gl_FragColor = v_fragmentColor * c;
}
